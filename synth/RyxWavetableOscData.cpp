/*
 * Implements the block data of one wavetable oscillator. It sizes the wavetable control buffers
 * alongside the base ones and binds the oscillator's modulatable parameters to their inputs.
 * Delivered main and sub tables go into lock-free slots, and the registered listeners are told
 * after each one.
 */
#include "synth/RyxWavetableOscData.h"

#include "core/SectionParameters.h"

RyxWavetableOscData::RyxWavetableOscData() = default;
RyxWavetableOscData::~RyxWavetableOscData() = default;

void RyxWavetableOscData::ensureBufferSize (int numSamples, bool clear)
{
    // The base buffers are cleared whenever they grow, whatever clear says.
    RyxOscData::ensureBufferSize (numSamples, true);

    // All ten extra buffers are sized together, so morphBuffer's length stands for every one of
    // them. A request no longer than it returns early, and then clear has no effect on them.
    if (morphBuffer.getNumSamples() >= numSamples)
        return;

    for (auto* buffer : {&morphBuffer, &phaseBuffer, &pulseWidthBuffer, &syncBuffer, &detuneBuffer,
                         &spreadBuffer, &subLevelBuffer, &widthBuffer, &fmAmountBuffer, &fmInputBuffer})
    {
        buffer->setSize (1, numSamples, false, false, false);
        if (clear)
            buffer->clear();
    }
}

void RyxWavetableOscData::bindParameters (const OscParameters& p) noexcept
{
    bindMixerParameters (p);
    bindParameter (Input::morph, p.morph);
    bindParameter (Input::phase, p.phase);
    bindParameter (Input::sync, p.sync);
    bindParameter (Input::pulseWidth, p.pulseWidth);
    bindParameter (Input::fmAmount, p.FMamount);
    bindParameter (Input::detune, p.detune);
    bindParameter (Input::shape, p.shape);
    bindParameter (Input::sub, p.sub);
    bindParameter (Input::width, p.width);
    bindParameter (Input::morphVelocity, p.morphVelocity);
}

void RyxWavetableOscData::addListener (Listener* listener)
{
    listeners.add (listener);
}

void RyxWavetableOscData::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

void RyxWavetableOscData::setMainTable (RyxWavetable* table)
{
    // The slot is replaced before the listeners run, so a listener calling getMainTable() already
    // gets the new table. set() may wait for readers, so this must stay off the audio thread.
    mainTable.set (table);
    listeners.call ([this, table] (Listener& l) { l.wavetableChanged (this, table); });
}

void RyxWavetableOscData::setSubTable (RyxWavetable* table)
{
    subTable.set (table);
    listeners.call ([this, table] (Listener& l) { l.subWaveChanged (this, table); });
}
