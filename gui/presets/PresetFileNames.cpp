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
    // Appended rather than put in place of whatever follows the last dot: "Pad v1.2" is saved as
    // "Pad v1.2.SndPr", and so shown and found again under the name that was typed.
    return folder.getChildFile (legal + (extension.startsWithChar ('.') ? extension : "." + extension));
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
