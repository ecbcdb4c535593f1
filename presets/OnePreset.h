#pragma once

#include <juce_core/juce_core.h>

/** The metadata record of one sound-preset file. So far only its file and name (the file name
    without extension); the header fields arrive with the preset database. */
class OnePreset
{
public:
    OnePreset (const juce::File& presetFile, const juce::File& /*presetsRoot*/)
        : file (presetFile), name (presetFile.getFileNameWithoutExtension())
    {
    }

    juce::File file;
    juce::String name;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OnePreset)
};
