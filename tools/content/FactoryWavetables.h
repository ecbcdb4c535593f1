#pragma once

#include "FactoryFile.h"

/** Computes and writes the factory wavetables and sub waves: the analog shapes as single cycles
    (with "HD" variants of 16384 samples), morphing 3D tables of 2048-sample frames, a multi-frame
    organ table and the three sub waves. Used by the content generator. */
class FactoryWavetables
{
public:
    /** Writes every table into the factory waves folder and appends it to written. False when a
        file could not be written. */
    static bool write (juce::Array<FactoryFile>& written);

private:
    FactoryWavetables() = delete;
};
