#pragma once

#include <juce_core/juce_core.h>

/** The system's data folders: a per-user one and a shared one, each holding the maker's folder
    and inside it the plug-in's folder. Every part that reads or writes its own files starts here.
    The functions that name a child create it when missing and ignore a failure to do so; the two
    roots never touch the disk. Safe from any thread. */

/** The per-user application-data root. */
juce::File getUserAppSupportRoot();
juce::File getUserAppSupportChild (const juce::String& name);
juce::File getUserAppSupportFolder (const juce::String& company, const juce::String& product);

/** The shared application-data root: factory content, presets, waves, skins. */
juce::File getSystemAppSupportRoot();
juce::File getSystemAppSupportChild (const juce::String& name);
juce::File getSystemAppSupportFolder (const juce::String& company, const juce::String& product);

/** The presets root of the plug-in ("Presets" in its shared folder); not created here. */
juce::File getPresetsFolder();

namespace DataFolderNames
{
inline constexpr const char* company = "Virelo Works";
inline constexpr const char* product = "RYX 2";
inline constexpr const char* presets = "Presets";
} // namespace DataFolderNames
