/*
 * Tests the settings panel. Each test gets a fresh editor and a panel built on it, and the fixture
 * destroys the panel before the editor. The skin choosers list the subfolders of the skins folder
 * that hold a real layout.xml file, in natural order, with item IDs starting at 2. Most choices
 * write the shared settings and save them at once. Changes from the settings, the macro manager or
 * other threads reach the panel through listener callbacks and the message loop. The tests also
 * cover MIDI-learn buttons and controller choosers, the size chooser, the veils and the HD switch.
 */
#include "gui/RyxSettingsComponent.h"
#include "EditorFixture.h"
#include "gui/UiScaleSetting.h"
#include "support/HangGuard.h"
#include "support/HostileFiles.h"

#include <thread>

namespace
{
// Each test starts with an editor and a settings panel built on it.
class RyxSettingsComponentTest : public EditorFixture
{
protected:
    RyxSettingsComponentTest()
    {
        editor = makeEditor();
        panel = std::make_unique<RyxSettingsComponent> (*editor);
    }

    // The panel goes first so that it never outlives the editor it was built from.
    ~RyxSettingsComponentTest() override
    {
        panel.reset();
        editor.reset();
    }

    // A skin is a folder under the skins folder that contains layout.xml. A one-element layout is
    // enough to make the folder count.
    void addSkin (const juce::String& name)
    {
        const auto folder = SkinPaths::skinsFolder().getChildFile (name);
        folder.createDirectory();
        folder.getChildFile ("layout.xml").replaceWithText ("<skin/>");
    }

    // Each item becomes "text=id", so one array comparison checks both the order of the names and
    // their item IDs.
    static juce::StringArray itemsOf (juce::ComboBox& box)
    {
        juce::StringArray items;
        for (int i = 0; i < box.getNumItems(); ++i)
            items.add (box.getItemText (i) + "=" + juce::String (box.getItemId (i)));
        return items;
    }

    std::unique_ptr<RyxEditor> editor;
    std::unique_ptr<RyxSettingsComponent> panel;
};
} // namespace

TEST_F (RyxSettingsComponentTest, SkinsAreTheFoldersWithALayoutInNaturalOrder)
{
    EXPECT_EQ (panel->layoutsComboBox.getText(), "Default"); // no "theme" yet

    // Default is removed so that only the added skins remain. The folder "x" has no layout and
    // "plain.txt" is not a folder, so neither may be listed.
    SkinPaths::skinsFolder().getChildFile ("Default").deleteRecursively();
    for (auto* name : {"B", "a10", "a9", "c"})
        addSkin (name);
    SkinPaths::skinsFolder().getChildFile ("x").createDirectory();
    SkinPaths::skinsFolder().getChildFile ("plain.txt").replaceWithText ("not a skin");
    panel->updateSkinLists();

    // Natural order puts a9 before a10 and ignores case, so B falls between a10 and c. The IDs run
    // on from 2.
    const juce::StringArray expected{"a9=2", "a10=3", "B=4", "c=5"};
    EXPECT_EQ (itemsOf (panel->layoutsComboBox), expected);
    EXPECT_EQ (itemsOf (panel->presetLayoutComboBox), expected);
    EXPECT_EQ (panel->layoutsComboBox.getSelectedId(), 0); // "Default" has gone
    EXPECT_EQ (panel->presetLayoutComboBox.getText(), "");

    // A theme that no item shows is left as it is: the chooser's deselection writes nothing.
    settings().setValue ("theme", "Gone");
    // The listener callback is called directly, as if the settings had announced a change.
    panel->changeListenerCallback (&settings());
    runMessageLoopFor (20);
    EXPECT_EQ (settings().getValue ("theme"), "Gone");

    // Choosing one writes the theme and saves.
    panel->layoutsComboBox.setSelectedId (4, juce::sendNotificationSync);
    // ID 4 is "B" in the list above.
    EXPECT_EQ (settings().getValue ("theme"), "B");
    EXPECT_FALSE (settings().needsToBeSaved());
}

// A hidden folder, layouts that are a pipe or a link to a device, loose pipe and device entries,
// and a folder link back to the skins folder must all be left out. The guard fails the test if
// listing blocks on them for 30 seconds.
TEST_F (RyxSettingsComponentTest, SkinsAreRealFoldersWhoseLayoutIsAFile)
{
    const auto skins = SkinPaths::skinsFolder();
    addSkin ("Good");
    addSkin (".Hidden");
    ASSERT_TRUE (HostileFiles::fifo (skins.getChildFile ("Piped/layout.xml")));
    ASSERT_TRUE (HostileFiles::linkToDevZero (skins.getChildFile ("Zeroed/layout.xml")));
    ASSERT_TRUE (HostileFiles::fifo (skins.getChildFile ("Pipe")));
    ASSERT_TRUE (HostileFiles::linkToDevZero (skins.getChildFile ("Zero")));
    ASSERT_EQ (::symlink (".", skins.getChildFile ("Loop").getFullPathName().toRawUTF8()), 0);
    {
        const HangGuard guard ("listing skins beside pipes and devices", std::chrono::seconds (30));
        panel->updateSkinLists();
    }
    const juce::StringArray expected{"Default=2", "Good=3"};
    EXPECT_EQ (itemsOf (panel->layoutsComboBox), expected);
}

TEST_F (RyxSettingsComponentTest, SizesAreWrittenOnlyWhenChosen)
{
    auto& sizes = panel->sizeOptionComboBox;
    EXPECT_EQ (sizes.getText(), "100%");
    EXPECT_EQ (sizes.getNumItems(), 11);

    // Index 4 in the offered list is 125%, and choosing it saves the settings straight away.
    sizes.setSelectedItemIndex (4, juce::sendNotificationSync);
    EXPECT_EQ (settings().getIntValue (UiScaleSetting::key), 125);
    EXPECT_FALSE (settings().needsToBeSaved());

    // The size the window takes, ticked in the list: 20 % and other values below 51 % give
    // 100 %; a size typed into the file that no item offers is listed in order while it holds.
    // clang-format off
    const struct { int stored; const char* shown; int index, items; } cases[] = {
        { 90, "90%", 3, 12 },   { 0, "150%", 5, 11 },   { 3, "75%", 0, 11 }, { 20, "100%", 3, 11 },
        { 400, "400%", 10, 11 }, { 999, "400%", 10, 11 }, { 60, "60%", 0, 12 }, { 110, "110%", 4, 12 },
    };
    // clang-format on
    for (const auto& c : cases)
    {
        // A stored size that no item offers is added as a twelfth item in its sorted place. 90
        // goes between 85% and 100% at index 3, and 60 goes first. Sizes above the largest item
        // show as 400%, and the stored value is never rewritten by the panel.
        settings().setValue (UiScaleSetting::key, c.stored);
        panel->changeListenerCallback (&settings());
        runMessageLoopFor (20); // the chooser's own asynchronous notification
        EXPECT_EQ (sizes.getText(), c.shown) << c.stored;
        EXPECT_EQ (sizes.getSelectedItemIndex(), c.index) << c.stored;
        EXPECT_EQ (sizes.getItemText (c.index), c.shown) << c.stored;
        EXPECT_EQ (sizes.getNumItems(), c.items) << c.stored;
        EXPECT_EQ (settings().getIntValue (UiScaleSetting::key), c.stored) << "rewritten";
    }

    // An offered size chosen is written, and the typed one leaves the list.
    sizes.setSelectedId (85, juce::sendNotificationSync);
    EXPECT_EQ (settings().getIntValue (UiScaleSetting::key), 85);
    panel->changeListenerCallback (&settings());
    // After 85% is chosen, the added 110% item is dropped, which leaves the eleven offered sizes.
    EXPECT_EQ (sizes.getNumItems(), 11);
    EXPECT_EQ (sizes.getText(), "85%");
}

TEST_F (RyxSettingsComponentTest, LearnButtonsAreExclusiveAndAChosenControllerMapsAtOnce)
{
    auto& learn = processor->getMidiLearn();
    // The toggle state is set without a notification and the click handler is called directly,
    // which acts like a user click.
    auto press = [&] (int index, bool on) {
        panel->learnButtons[index]->setToggleState (on, juce::dontSendNotification);
        panel->buttonClicked (panel->learnButtons[index]);
    };
    press (0, true);
    // Button i targets "macro" followed by i+1. Turning one button on turns the previously active
    // one off, and turning the active one off clears the target to empty.
    EXPECT_EQ (learn.getLearnTarget(), "macro1");
    press (1, true);
    EXPECT_FALSE (panel->learnButtons[0]->getToggleState());
    EXPECT_EQ (learn.getLearnTarget(), "macro2");
    press (1, false);
    EXPECT_EQ (learn.getLearnTarget(), "");

    press (2, true);
    auto& first = *panel->controllerComboBoxes[0];
    // Item IDs are the controller number plus one, so ID 3 maps CC 2 and ID 11 maps CC 10. A
    // chooser maps its own macro at once, whichever learn button is on, and the pressed learn
    // button is released on the message thread.
    first.setSelectedId (3, juce::sendNotificationSync); // "2 - Breath"
    EXPECT_EQ (first.getItemText (first.indexOfItemId (3)), "2 - Breath");
    EXPECT_EQ (learn.getControllerFor ("macro1"), 2);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return !panel->learnButtons[2]->getToggleState(); }));
    EXPECT_EQ (learn.getLearnTarget(), "");
    EXPECT_EQ (first.getText(), "2 - Breath");

    auto& third = *panel->controllerComboBoxes[2];
    third.setSelectedId (11, juce::sendNotificationSync);
    EXPECT_EQ (learn.getControllerFor ("macro3"), 10);
    // The remove item unmaps the controller to -1, and the chooser then clears its selection
    // asynchronously.
    third.setSelectedId (RyxSettingsComponent::removeCcItemId, juce::sendNotificationSync);
    EXPECT_EQ (learn.getControllerFor ("macro3"), -1);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return third.getSelectedId() == 0; }));
}

TEST_F (RyxSettingsComponentTest, VeilsMarkTheChooserNotInEffect)
{
    // Each step writes the preset-skin switch, lets the processor see the settings change, and
    // then sets the preset's layout.
    const auto apply = [&] (bool loadPresetSkins, const juce::String& layout) {
        settings().setValue ("loadPresetsSkinsButton", loadPresetSkins);
        processor->changeListenerCallback (&settings());
        processor->setLayout (layout);
    };
    apply (false, "");
    // With preset skins off, the preset chooser is veiled. With them on and a preset layout set,
    // the theme chooser is veiled instead. With them on and no preset layout, neither is veiled.
    EXPECT_FALSE (panel->themeVeil);
    EXPECT_TRUE (panel->presetVeil);

    apply (true, "B");
    EXPECT_TRUE (panel->themeVeil);
    EXPECT_FALSE (panel->presetVeil);

    apply (true, "");
    EXPECT_FALSE (panel->themeVeil);
    EXPECT_FALSE (panel->presetVeil);
}

TEST_F (RyxSettingsComponentTest, ANewThemeShowsInAnotherInstance)
{
    addSkin ("Other");
    // A second processor, editor and panel share the same settings. The first panel's choice
    // reaches the second panel through the message loop.
    RyxAudioProcessor second;
    RyxEditor secondEditor (second);
    RyxSettingsComponent secondPanel (secondEditor);
    panel->updateSkinLists();

    panel->layoutsComboBox.setSelectedItemIndex (panel->skinNames.indexOf ("Other"),
                                                 juce::sendNotificationSync);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return secondPanel.layoutsComboBox.getText() == "Other"; }));
}

TEST_F (RyxSettingsComponentTest, MacroNamesFollowTheManagerFromAnyThread)
{
    auto& fourth = *panel->macroNameEditors[3];
    // An empty name leaves the stored name empty, and the editor then shows the default name as
    // its placeholder.
    fourth.setText ("Wobble", true); // typing: the editor tells its listeners on the next message
    EXPECT_TRUE (runMessageLoopUntil ([&] { return processor->macroManager.getMacroName (3) == "Wobble"; }));
    fourth.setText ("", true);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return processor->macroManager.getMacroName (3).isEmpty(); }));
    EXPECT_EQ (fourth.getTextToShowWhenEmpty(), "Macro 4");

    // Renames from another thread reach the editor once the message loop runs.
    std::thread restore ([&] { processor->macroManager.setMacroName (1, "From a preset"); });
    restore.join();
    EXPECT_TRUE (
        runMessageLoopUntil ([&] { return panel->macroNameEditors[1]->getText() == "From a preset"; }));

    // skinChanged is called off the message thread, and the chooser shows the result after the
    // loop has run.
    std::thread skins ([&] { panel->skinChanged ("Default", false); });
    skins.join();
    runMessageLoopFor (20);
    EXPECT_EQ (panel->layoutsComboBox.getText(), "Default");
}

TEST_F (RyxSettingsComponentTest, AResizeCollapsesThePresetSkinControlsAndScalesTheNames)
{
    // At scale 1.5 and this size, the three preset-skin controls get empty bounds and the macro
    // name font is 15 high.
    editor->uiScale = 1.5f;
    panel->setBounds (0, 0, 352, 218);
    for (auto* c : std::initializer_list<juce::Component*>{
             &panel->presetLayoutComboBox, &panel->loadPresetsSkinsButton, &panel->clearPresetSkinButton})
        EXPECT_TRUE (c->getBounds().isEmpty());
    EXPECT_FLOAT_EQ (panel->macroNameEditors[0]->getFont().getHeight(), 15.0f);

    panel->setVisible (true);
    settings().setValue ("someKey", 1);
    // Closing hides the panel and saves the pending settings change.
    panel->buttonClicked (&panel->settingsCloseButton);
    EXPECT_FALSE (panel->isVisible());
    EXPECT_FALSE (settings().needsToBeSaved());
}

TEST_F (RyxSettingsComponentTest, TheSwitchesFollowValuesSavedElsewhere)
{
    // Another process's values come in with a save; the panel shows them, so that a click
    // changes what the value is, not what the panel last showed.
    for (const bool on : {true, false})
    {
        // Values written straight into the settings reach both switches through the message loop.
        settings().setValue ("noteOptim", on);
        settings().setValue ("loadPresetsSkinsButton", on);
        EXPECT_TRUE (runMessageLoopUntil ([&] { return panel->sameNoteOptimButton.getToggleState() == on; }));
        EXPECT_EQ (panel->loadPresetsSkinsButton.getToggleState(), on);
    }
}

TEST_F (RyxSettingsComponentTest, TheHdSwitchAndTheClearButton)
{
    // "hdOn" reads as on until written; the switch writes it and moves the synthesiser only on a change.
    EXPECT_TRUE (panel->hdOnButton.getToggleState());
    for (const bool on : {false, true, true})
    {
        panel->hdOnButton.setToggleState (on, juce::dontSendNotification);
        panel->buttonClicked (&panel->hdOnButton);
        // The fallback is the opposite of the expected value, so the check proves that the key was
        // written. The repeated true checks a click that changes nothing.
        EXPECT_EQ (settings().getBoolValue ("hdOn", !on), on);
        EXPECT_EQ (processor->synth.hdMode, on);
        EXPECT_FALSE (settings().needsToBeSaved());
    }

    // Clearing the preset skin gives the theme back and shows "None".
    addSkin ("B");
    // Clearing the preset's layout happens asynchronously. The chooser then has no selection, and
    // the active skin falls back to the theme.
    processor->setLayout ("B");
    panel->updateSkinLists();
    EXPECT_EQ (panel->presetLayoutComboBox.getText(), "B");
    panel->buttonClicked (&panel->clearPresetSkinButton);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return processor->getLayout().isEmpty(); }));
    EXPECT_EQ (panel->presetLayoutComboBox.getSelectedId(), 0);
    EXPECT_EQ (processor->getActiveSkin(), processor->getTheme());
}
