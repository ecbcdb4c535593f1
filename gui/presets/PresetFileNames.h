#pragma once

#include <juce_core/juce_core.h>

/** The file names the save panel and "Load Preset" give presets in the user folder. */
namespace PresetFileNames
{
/** The typed name without the characters a file name cannot hold. */
juce::String legalName (const juce::String& typedName);
/** False for a legal name that is empty or only dots and blanks: such a name would write beside
    or outside the user presets folder. */
bool isUsable (const juce::String& legal);
/** The folder's file of the typed name with the extension appended, so that the file's name
    without its extension is the legal name whole, dots and all. An unusable name gives no file. */
juce::File saveTarget (const juce::File& folder, const juce::String& typedName,
                       const juce::String& extension);
/** The folder's file of that name, or "Name (2)", "Name (3)", ... when it is taken. */
juce::File freeTarget (const juce::File& folder, const juce::String& fileName);
} // namespace PresetFileNames
