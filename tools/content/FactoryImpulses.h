#pragma once

#include "FactoryFile.h"

/** Computes and writes the factory impulse responses of the convolution reverb: stereo rooms and
    halls made of a few early reflections and exponentially decaying noise whose brightness fades
    faster than its level, the two channels from different noise. Used by the content generator. */
class FactoryImpulses
{
public:
    /** Writes every impulse response into "IR Presets/Factory" of the presets root and appends
        it to written. False when a file could not be written. */
    static bool write (juce::Array<FactoryFile>& written);

    /** The folder the factory impulse responses go to. */
    static juce::File getFolder();

private:
    FactoryImpulses() = delete;
};
