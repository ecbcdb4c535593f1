/*
 * Checks the settings popup from PresetSettingsMenu::build and the web addresses from pageFor. The
 * items come in a fixed order with three separators, and their ids are not in display order: the
 * MIDI mapping items are 11 and 12 and the update check is 13. Without a known server, the video,
 * forum and update items are greyed out. pageFor appends a fixed path to the server address, gives
 * an empty URL when there is no server, and gives none for the manual.
 */
#include "gui/presets/PresetSettingsMenu.h"

#include <gtest/gtest.h>

TEST (PresetSettingsMenu, ItemsInTheirOrderWithSeparatorsAndTheServersItemsGreyedWithoutOne)
{
    const auto shown = [] (bool serverKnown) {
        juce::StringArray texts;
        const auto menu = PresetSettingsMenu::build (serverKnown);
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            // Each item becomes one token, with separators as "--" and disabled items ending in "
            // off", so a single string shows order, ids and enabled state.
            texts.add (item.isSeparator
                           ? juce::String ("--")
                           : juce::String (item.itemID) + " " + item.text + (item.isEnabled ? "" : " off"));
        }
        return texts.joinIntoString ("|");
    };
    EXPECT_EQ (shown (true), "1 Load Preset|2 Save Preset|3 Save as Preset...|4 Init Preset|"
                             "5 Open User Preset Folder|--|6 Open User Wave Folder|--|"
                             "11 Load Midi Learn Mapping|12 Save Midi Learn Mapping|--|"
                             "7 About / Credits|8 Video Tutorials|9 Manual PDF|10 RYX 2 Forum|"
                             "13 Check for updates");
    EXPECT_EQ (shown (false), "1 Load Preset|2 Save Preset|3 Save as Preset...|4 Init Preset|"
                              "5 Open User Preset Folder|--|6 Open User Wave Folder|--|"
                              "11 Load Midi Learn Mapping|12 Save Midi Learn Mapping|--|"
                              "7 About / Credits|8 Video Tutorials off|9 Manual PDF|10 RYX 2 Forum off|"
                              "13 Check for updates off");
}

TEST (PresetSettingsMenu, WebPagesLiveOnTheUpdateServer)
{
    using namespace PresetSettingsMenu;
    EXPECT_EQ (pageFor (videoTutorials, "https://example.org").toString (false),
               "https://example.org/courses/ryx-2");
    EXPECT_EQ (pageFor (forum, "https://example.org").toString (false),
               "https://example.org/c/plugins/ryx-2");
    // An empty server address gives an empty URL, not just a bare path.
    EXPECT_TRUE (pageFor (forum, {}).isEmpty());
    EXPECT_TRUE (pageFor (manualPdf, "https://example.org").isEmpty()); // the manual is a file
}
