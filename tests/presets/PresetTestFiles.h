#pragma once

#include "support/MessageLoop.h"
#include "support/TempDataRoots.h"
#include "support/WriteFailures.h"

#include <juce_core/juce_core.h>

#include <initializer_list>
#include <ostream>
#include <utility>

namespace juce
{
/** Lets test failures show string lists as text. */
inline void PrintTo (const StringArray& values, std::ostream* os)
{
    *os << "{\"" << values.joinIntoString ("\", \"") << "\"}";
}
} // namespace juce

/** A temporary "Sound Presets" folder and small preset files in it: a header on the opening tag
    and a sound below it. */
class PresetTestFiles
{
public:
    using Attributes = std::initializer_list<std::pair<const char*, const char*>>;

    PresetTestFiles() { root.createDirectory(); }

    /** Writes a preset in the current layout at a path below the root. */
    juce::File write (const juce::String& relativePath, Attributes header = {},
                      bool currentLayout = true) const
    {
        return writeBelow (root, relativePath, header, currentLayout);
    }

    /** The same below another presets root. */
    static juce::File writeBelow (const juce::File& presetsRoot, const juce::String& relativePath,
                                  Attributes header = {}, bool currentLayout = true)
    {
        juce::XmlElement document ("RYX2");
        for (const auto& [name, value] : header)
            document.setAttribute (name, value);
        if (currentLayout)
            document.setAttribute ("outerHeaderOnly", 1);
        auto* values = document.createNewChildElement ("pluginParameters");
        values->setAttribute ("freqFilter0", 1234.5);
        values->setAttribute ("mainOscsFiles", "Waves/Factory/Main Osc/Analog/- Saw -.wav;;");
        document.createNewChildElement ("GEnv0")->setAttribute ("x", 0.25);
        const auto file = presetsRoot.getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        document.writeTo (file);
        return file;
    }

    /** Makes the preset's folder one a normal user may not write (see
        WriteFailures::UnprivilegedAccess): a rewrite's temporary file cannot be made beside it. */
    static juce::File makeUnwritable (const juce::File& preset)
    {
        return WriteFailures::makeReadOnly (preset.getParentDirectory()) ? preset : juce::File();
    }

    TempDataRoots roots;
    const juce::File root = roots.folder().getChildFile ("Sound Presets");
};
