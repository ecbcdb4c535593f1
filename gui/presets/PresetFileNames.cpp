#include "gui/presets/PresetFileNames.h"

namespace PresetFileNames
{
juce::String legalName (const juce::String& typedName)
{
    return juce::File::createLegalFileName (typedName);
}

bool isUsable (const juce::String& legal)
{
    return legal.removeCharacters (". \t").isNotEmpty();
}

juce::File saveTarget (const juce::File& folder, const juce::String& typedName, const juce::String& extension)
{
    const auto legal = legalName (typedName);
    if (!isUsable (legal))
        return {};
    return folder.getChildFile (legal).withFileExtension (extension);
}

juce::File freeTarget (const juce::File& folder, const juce::String& fileName)
{
    auto target = folder.getChildFile (fileName);
    const auto stem = target.getFileNameWithoutExtension();
    const auto extension = target.getFileExtension();
    for (int n = 2; target.exists() && n < 10000; ++n)
        target = folder.getChildFile (stem + " (" + juce::String (n) + ")" + extension);
    return target;
}
} // namespace PresetFileNames
