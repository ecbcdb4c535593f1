#include "presets/PresetsList.h"

PresetsList::PresetsList (const juce::File& root, const juce::String& fileExtension, const juce::File&)
    : presetsRoot (root), extension (fileExtension)
{
}

PresetsList::~PresetsList() = default;
