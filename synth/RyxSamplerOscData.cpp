/*
 * Holds one sampler oscillator's per-block buffers and its current sample. ensureBufferSize grows
 * the inherited and own buffers, bindParameters links the sampler's parameters to their inputs,
 * and setSample publishes a sample to voices and then notifies listeners.
 */
#include "synth/RyxSamplerOscData.h"

#include "core/SectionParameters.h"

RyxSamplerOscData::RyxSamplerOscData() = default;
RyxSamplerOscData::~RyxSamplerOscData() = default;

void RyxSamplerOscData::ensureBufferSize (int numSamples, bool clear)
{
    // The base buffers are always cleared, whatever clear says.
    RyxOscData::ensureBufferSize (numSamples, true);

    // The five own buffers always grow together, so the hi-pass size stands for all. A smaller
    // request returns here without shrinking or clearing anything.
    if (hiPassBuffer.getNumSamples() >= numSamples)
        return;

    for (auto* buffer : {&hiPassBuffer, &startBuffer, &endBuffer, &loopStartBuffer, &crossfadeBuffer})
        buffer->setSize (1, numSamples, false, false, false);

    // The block controls write every one of them each block before a voice reads them.
    if (clear)
        hiPassBuffer.clear();
}

void RyxSamplerOscData::bindParameters (const SamplerParameters& p) noexcept
{
    bindMixerParameters (p);
    bindParameter (Input::hiPass, p.hiPass);
    bindParameter (Input::start, p.start);
    bindParameter (Input::end, p.end);
    bindParameter (Input::loopStart, p.loopStart);
    bindParameter (Input::xFade, p.xFade);
}

void RyxSamplerOscData::addListener (Listener* listener)
{
    listeners.add (listener);
}

void RyxSamplerOscData::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

void RyxSamplerOscData::setSample (RyxSamplerTable* newSample)
{
    sample.set (newSample);
    // Listeners run on the caller's thread after the slot already holds the new sample.
    listeners.call ([this, newSample] (Listener& l) { l.sampleChanged (this, newSample); });
}
