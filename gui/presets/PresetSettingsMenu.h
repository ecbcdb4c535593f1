#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The preset bar's settings menu: its items as data, the menu built from them, the web pages
    it opens (on the update server; none while no server is known) and the manual's file.
    Message thread. */
namespace PresetSettingsMenu
{
enum ItemId
{
    loadPreset = 1,
    savePreset = 2,
    saveAsPreset = 3,
    initPreset = 4,
    openUserPresetFolder = 5,
    openUserWaveFolder = 6,
    aboutCredits = 7,
    videoTutorials = 8,
    manualPdf = 9,
    forum = 10,
    loadMidiMap = 11,
    saveMidiMap = 12,
    checkForUpdates = 13
};

struct Item
{
    int id; // 0: a separator
    const char* text;
};

/** The items in menu order. */
const std::vector<Item>& items();
/** Whether an item does its work on the update server: the web pages and the update check. */
bool needsServer (int id);
/** The menu; the items that need the server are greyed while none is known, as the help button is. */
juce::PopupMenu build (bool serverKnown);
/** The page an item opens on the server; empty for other items or without a server. */
juce::URL pageFor (int id, const juce::String& serverAddress);
/** The manual that "Manual PDF" opens: "manual.pdf" in the plug-in's shared data folder, beside
    the factory content. It may be missing. */
juce::File manualFile();
} // namespace PresetSettingsMenu
