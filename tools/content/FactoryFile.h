#pragma once

#include <juce_core/juce_core.h>

/** One file the content generator wrote, with what the loaders should make of it. */
struct FactoryFile
{
    enum class Kind
    {
        wavetable,
        subWave,
        sample,
        preset,
        arpPreset,
        impulseResponse,
        chordPreset,
        gEnvPreset
    };

    juce::File file;
    Kind kind = Kind::wavetable;
    int numFrames = 0; // wavetables and sub waves: frames as the loader cuts them
    int frameLength = 0; // ... and their length
    int rootNote = 0; // samples: the note their name gives
    int numChannels = 1;
};
