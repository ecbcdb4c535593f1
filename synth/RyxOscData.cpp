/*
 * Holds the per-block control data of one oscillator and lets each voice add its own modulation to
 * it. The four control buffers are grown together and only grow, so the gain buffer's size stands
 * for all of them. A fixed table, indexed by Input, holds the bound parameters. An input whose
 * slot is null yields no modulation, so every accessor then falls back to the bare block value.
 * writeGain combines the gain buffer with the "oscGain" and "oscGainEnv" modulations and reports a
 * silent block so the caller can skip it.
 */
#include "synth/RyxOscData.h"

#include "core/FloatParameterMod.h"
#include "core/SectionParameters.h"
#include "platform/VectorOps.h"
#include "synth/OscBlockContext.h"

RyxOscData::RyxOscData() = default;
RyxOscData::~RyxOscData() = default;

void RyxOscData::ensureBufferSize (int numSamples, bool clear)
{
    // Only gainBuffer is tested because all four buffers are resized together below, and a smaller
    // request returns here, so buffers never shrink.
    if (gainBuffer.getNumSamples() >= numSamples)
        return;

    for (auto* buffer : {&gainBuffer, &panBuffer, &tuneBuffer, &filterRoutingBuffer})
    {
        // Existing content is not kept, so the buffer holds stale data unless clear is passed.
        buffer->setSize (1, numSamples, false, false, false);
        if (clear)
            buffer->clear(); // skipped by the buffer itself when it is marked clear
    }
}

void RyxOscData::bindParameter (Input input, const FloatParameterMod* parameter) noexcept
{
    parameters[(size_t) input] = parameter;
}

void RyxOscData::bindMixerParameters (const OscMixerParameters& p) noexcept
{
    bindParameter (Input::pan, p.pan);
    bindParameter (Input::velocity, p.velocity);
    bindParameter (Input::keyTrack, p.keyTrack);
    bindParameter (Input::pitchCoarse, p.pitchCoarse);
    bindParameter (Input::pitchFine, p.pitchFine);
    bindParameter (Input::oscGain, p.oscGain);
    bindParameter (Input::oscGainEnv, p.oscGainEnv);
}

const FloatParameterMod* RyxOscData::getParameter (Input input) const noexcept
{
    return parameters[(size_t) input];
}

const float* RyxOscData::getModulation (Input input) const noexcept
{
    const auto* parameter = parameters[(size_t) input];
    // A null slot means the input was never bound, which is why an unbound input is never
    // modulated.
    return parameter != nullptr ? parameter->getModulation() : nullptr;
}

float RyxOscData::modulationAt (Input input, int sample) const noexcept
{
    const auto* modulation = getModulation (input);
    return modulation != nullptr ? modulation[sample] : 0.0f;
}

float RyxOscData::valueAt (const juce::AudioBuffer<float>& blockValues, Input input,
                           int sample) const noexcept
{
    const auto* modulation = getModulation (input);
    const auto value = blockValues.getSample (0, sample);
    return modulation != nullptr ? value + modulation[sample] : value;
}

const float* RyxOscData::values (const juce::AudioBuffer<float>& blockValues, Input input, float* scratch,
                                 int startSample, int numSamples) const noexcept
{
    // The block pointer starts at startSample while scratch starts at 0. For example, with
    // startSample 64 and numSamples 32, scratch[0..31] = block[64..95] + modulation[64..95].
    const auto* block = blockValues.getReadPointer (0, startSample);
    const auto* modulation = getModulation (input);
    if (modulation == nullptr)
        return block;

    VectorOps::add (scratch, block, modulation + startSample, numSamples);
    return scratch;
}

bool RyxOscData::writeGain (float* dest, int startSample, int numSamples) const noexcept
{
    // When not audible, only the block gain is copied; the header notes that it is 0 then.
    VectorOps::copy (dest, gainBuffer.getReadPointer (0, startSample), numSamples);
    if (audible)
    {
        if (const auto* level = getModulation (Input::oscGain))
            VectorOps::add (dest, level + startSample, numSamples);
        if (const auto* envelope = getModulation (Input::oscGainEnv))
            VectorOps::multiply (dest, envelope + startSample, numSamples);
    }
    // dest[0] is checked first, and isConstant then confirms every sample equals it. The result is
    // true only when the whole span is exactly 0.
    return dest[0] == 0.0f && OscBlock::isConstant (dest, numSamples);
}
