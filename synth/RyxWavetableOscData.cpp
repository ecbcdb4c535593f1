#include "synth/RyxWavetableOscData.h"

RyxWavetableOscData::RyxWavetableOscData() = default;
RyxWavetableOscData::~RyxWavetableOscData() = default;

void RyxWavetableOscData::ensureBufferSize (int numSamples, bool clear)
{
    // The base buffers are cleared whenever they grow, whatever clear says.
    RyxOscData::ensureBufferSize (numSamples, true);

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
    mainTable.set (table);
    listeners.call ([this, table] (Listener& l) { l.wavetableChanged (this, table); });
}

void RyxWavetableOscData::setSubTable (RyxWavetable* table)
{
    subTable.set (table);
    listeners.call ([this, table] (Listener& l) { l.subWaveChanged (this, table); });
}
