#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** The preset browser's view (chooser columns and table sort) as one XML text under the settings
    key "editorState", shared by every instance of the process. The preset bar writes it when the
    browser changes and hands it back to the browser when the settings change. Message thread. */
namespace PresetBrowserState
{
inline constexpr const char* settingsKey = "editorState";

/** "editorState" holding a copy of the chooser state (empty "selectedRows" left out) and the
    table's sort state; an invalid tree is left out. */
std::unique_ptr<juce::XmlElement> makeXml (const juce::ValueTree& chooserState,
                                           const juce::ValueTree& listState);

/** Stores the state unless the stored one is equivalent (attribute order ignored). No change
    message is sent: the text reaches the disk at the settings file's next save. True when it
    wrote. */
bool write (juce::PropertiesFile& settings, const juce::XmlElement& state);

/** The stored state as a tree; invalid when there is none or it does not parse. */
juce::ValueTree read (juce::PropertiesFile& settings);
} // namespace PresetBrowserState
