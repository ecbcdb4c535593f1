/*
 * Keeps the settings menu's items as one static table and turns it into a PopupMenu. An id of 0 in
 * the table becomes a separator, and items that work on the update server are enabled only while a
 * server address is known. pageFor maps two of those items to pages below the server address, and
 * manualFile points into the shared data folder.
 */
#include "gui/presets/PresetSettingsMenu.h"

#include "core/DataFolders.h"

namespace PresetSettingsMenu
{
// Built on the first call and returned by reference ever after. The order here is the menu's
// order, and each id must match ItemId so that a chosen result maps back to its action.
const std::vector<Item>& items()
{
    // clang-format off
    static const std::vector<Item> menu {
        { loadPreset,           "Load Preset" },
        { savePreset,           "Save Preset" },
        { saveAsPreset,         "Save as Preset..." },
        { initPreset,           "Init Preset" },
        { openUserPresetFolder, "Open User Preset Folder" },
        { 0, "" },
        { openUserWaveFolder,   "Open User Wave Folder" },
        { 0, "" },
        { loadMidiMap,          "Load Midi Learn Mapping" },
        { saveMidiMap,          "Save Midi Learn Mapping" },
        { 0, "" },
        { aboutCredits,         "About / Credits" },
        { videoTutorials,       "Video Tutorials" },
        { manualPdf,            "Manual PDF" },
        { forum,                "RYX 2 Forum" },
        { checkForUpdates,      "Check for updates" },
    };
    // clang-format on
    return menu;
}

bool needsServer (int id)
{
    return id == videoTutorials || id == forum || id == checkForUpdates;
}

juce::PopupMenu build (bool serverKnown)
{
    juce::PopupMenu menu;
    for (const auto& item : items())
    {
        // Each {0, ""} entry yields a separator, so id 0 is never added as an item; PopupMenu
        // reports 0 for a dismissed menu.
        if (item.id == 0)
            menu.addSeparator();
        else
            menu.addItem (item.id, item.text, serverKnown || !needsServer (item.id));
    }
    return menu;
}

juce::URL pageFor (int id, const juce::String& serverAddress)
{
    if (serverAddress.isEmpty())
        return {};
    // checkForUpdates needs the server too but has no page here, so it falls through to the empty
    // URL.
    if (id == videoTutorials)
        return juce::URL (serverAddress + "/courses/ryx-2");
    if (id == forum)
        return juce::URL (serverAddress + "/c/plugins/ryx-2");
    return {};
}

juce::File manualFile()
{
    return getSystemAppSupportFolder (DataFolderNames::company, DataFolderNames::product)
        .getChildFile ("manual.pdf");
}
} // namespace PresetSettingsMenu
