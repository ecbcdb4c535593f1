#include "synth/FilterBlockData.h"

void FilterBlockData::ensureBufferSize (int numSamples)
{
    if (resonance.getNumSamples() >= numSamples)
        return;

    for (auto* buffer : {&frequency, &resonance, &envelopeAmount})
    {
        buffer->setSize (1, numSamples, false, false, false);
        buffer->clear(); // skipped by the buffer itself when it is marked clear
    }
}
