#pragma once

#include "FactoryFile.h"

/** Computes and writes the factory samples of the sampler oscillators: short sounds made by
    additive synthesis and filtered noise, each named after its root note ("Pluck_C3.wav") but
    one that has none. Used by the content generator. */
class FactorySamples
{
public:
    /** Writes every sample into the factory "Sampler Osc" folder and appends it to written.
        False when a file could not be written. */
    static bool write (juce::Array<FactoryFile>& written);

private:
    FactorySamples() = delete;
};
