/*
 * Tests the chord page, CMDEditor, on a whole processor. It covers building a chord by clicking
 * the mapping keyboard, listing and loading XML presets from the processor's preset folder, and
 * stepping the input note with Shift and the input buttons. It also checks that the front panel's
 * learn button and preset list stay in step with the page. The ChordPage fixture creates the
 * folder and puts the page on the desktop at fixed sizes. Its clickKey, write and itemTexts
 * helpers drive and read the page.
 */
#include "gui/chords/CMDEditor.h"
#include "gui/EditorFixture.h"
#include "gui/arp/ArpPageFixture.h"
#include "gui/chords/RyxCmdFrontPanel.h"

using ArpPage::mouseAt;

namespace
{
/** The chord page on a whole processor's device, with its chord-preset folder. */
struct ChordPage : EditorFixture
{
    ChordPage()
    {
        folder.createDirectory();
        page = std::make_unique<CMDEditor> (processor->cmd.get(), folder, juce::File());
        // On screen: a key is found only where the keyboard really is under the pointer.
        page->setBounds (0, 0, 700, 100);
        // Adding to the desktop gives the page real screen positions, so hit-testing finds keys
        // only where the keyboard actually is.
        page->addToDesktop (0);
        page->setVisible (true);
        page->mappingKeyboard->setBounds (0, 0, 640, 72);
        page->mappingKeyboard->setKeyWidth (16.0f);
    }

    CMDProcessor& cmd() { return *processor->cmd; }

    /** A click on a white key of the chord keyboard, as the keyboard and the page receive it. */
    void clickKey (int note)
    {
        auto& keys = *page->mappingKeyboard;
        const auto area = keys.getRectangleForKey (note);
        // y 66 sits near the bottom edge of the 72-pixel-high keyboard.
        const juce::Point<int> at ((int) area.getCentreX(), 66);
        keys.mouseDown (mouseAt (keys, at));
        // The page gets the press after the keyboard and before the release, in the order both
        // receive a real click.
        page->mouseDown (mouseAt (keys, at));
        keys.mouseUp (mouseAt (keys, at));
    }

    void write (const juce::String& relativePath, const juce::String& text = "<Preset/>")
    {
        const auto file = folder.getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        // A failed ASSERT here returns only from this helper, not from the test.
        ASSERT_TRUE (file.replaceWithText (text));
    }

    juce::StringArray itemTexts (juce::ComboBox& box)
    {
        juce::StringArray texts;
        for (int i = 0; i < box.getNumItems(); ++i)
            texts.add (juce::String (box.getItemId (i)) + ":" + box.getItemText (i));
        return texts;
    }

    juce::File folder = processor->cmd->presetsFolder;
    std::unique_ptr<CMDEditor> page;
};
} // namespace

TEST_F (ChordPage, ClicksOnTheChordKeyboardBuildTheChordInClickOrder)
{
    // Multi mode must be on for clicks to build the chord of the current input note.
    cmd().multiModeParam->setValueNotifyingHost (1.0f);
    for (int note : {60, 64, 67})
        clickKey (note);
    EXPECT_EQ (page->mappingKeyboard->selectedNotes, juce::Array<int> ({60, 64, 67}));
    EXPECT_EQ (cmd().getChordOfInputNote (cmd().getCurrentInputNote()), juce::Array<int> ({60, 64, 67}));
    // Clicking a selected key again removes it and keeps the others in click order.
    clickKey (64);
    EXPECT_EQ (page->mappingKeyboard->selectedNotes, juce::Array<int> ({60, 67}));

    // A drag, and a press beside the keyboard, change nothing.
    auto& keys = *page->mappingKeyboard;
    keys.mouseDrag (mouseAt (keys, {300, 66}, {10, 66}));
    keys.mouseDown (mouseAt (keys, {700, 66}));
    EXPECT_EQ (keys.selectedNotes, juce::Array<int> ({60, 67}));
    // The button name is checked exactly as spelled.
    EXPECT_EQ (page->getChildComponent (1)->getName(), "cmdMulitModeOnButton");
}

TEST_F (ChordPage, ListsPresetsInNaturalOrderWithFoldersAndLoadsThem)
{
    // Only .xml files are listed, matched case-insensitively, so notes.txt is skipped. Names
    // appear upper-cased without their extension, in natural order ("CHORD 2" before "CHORD 10").
    // Files at the top level come before files from subfolders.
    write ("b.xml");
    write ("A.XML");
    write ("notes.txt");
    write ("sub/c.xml");
    write ("chord 10.xml");
    write ("chord 2.xml");
    write ("Jazz.Set/x.xml");
    page->refreshPresetList();
    EXPECT_EQ (itemTexts (page->presetsComboBox).joinIntoString (" "),
               "1:A 2:B 3:CHORD 2 4:CHORD 10 5:X 6:C");
    ASSERT_EQ (page->presetPaths.size(), 6);
    // presetPaths is indexed from 0 while ids start at 1, so index 1 belongs to id 2.
    EXPECT_EQ (page->presetPaths[1], folder.getChildFile ("b.xml").getFullPathName());
    bool jazz = false;
    // The Jazz.Set folder shows as a submenu named "Jazz".
    for (juce::PopupMenu::MenuItemIterator it (*page->presetsComboBox.getRootMenu()); it.next();)
        jazz = jazz || it.getItem().text == "Jazz";
    EXPECT_TRUE (jazz);

    // A chosen preset loads, lock or not; the list shows it; a rebuild keeps unsaved chords.
    cmd().setPresetLocked (true);
    write ("b.xml", "<Preset MultiOn=\"1\"><InputNote value=\"62\" notes=\"62 65 69\"/></Preset>");
    page->presetsComboBox.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (cmd().getPresetFile(), folder.getChildFile ("b.xml"));
    EXPECT_EQ (page->presetsComboBox.getSelectedId(), 2);
    cmd().selectInputNote (50);
    cmd().setChordOfCurrentInputNote ({50, 53});
    page->refreshPresetList();
    // Lets any queued updates from the rebuild run before checking that the unsaved chord for note
    // 50 survived.
    runMessageLoopFor (50);
    EXPECT_EQ (cmd().getChordOfInputNote (50), juce::Array<int> ({50, 53}));
    EXPECT_EQ (page->presetsComboBox.getSelectedId(), 2);

    // A folder that links back to its parent is listed once, not followed for ever.
    ASSERT_TRUE (folder.createSymbolicLink (folder.getChildFile ("sub").getChildFile ("loop"), true));
    page->refreshPresetList();
    EXPECT_LT (page->presetPaths.size(), 40);

    // A path that differs only in case still selects id 2.
    page->cmdPresetChanged (folder.getChildFile ("B.xml").getFullPathName());
    EXPECT_EQ (page->presetsComboBox.getSelectedId(), 2);
    // An empty path clears the selection, and the box shows "NONE".
    page->cmdPresetChanged ({});
    EXPECT_EQ (page->presetsComboBox.getSelectedId(), 0);
    EXPECT_EQ (page->presetsComboBox.getTextWhenNothingSelected(), "NONE");
}

TEST_F (ChordPage, ShiftAndTheInputButtonsStepTheInputNoteOrTheRoot)
{
    cmd().multiModeParam->setValueNotifyingHost (1.0f);
    cmd().setLearning (true);
    cmd().selectInputNote (127);
    page->modifierKeysChanged (juce::ModifierKeys::shiftModifier);
    page->modifierKeysChanged ({});
    // In learn mode a Shift press and release steps the input note, wrapping from 127 to 0.
    EXPECT_EQ (cmd().getCurrentInputNote(), 0);
    // The previous button wraps from 0 back to 127.
    page->buttonClicked (&page->previousInputButton);
    EXPECT_EQ (cmd().getCurrentInputNote(), 127);
    page->buttonClicked (&page->nextInputButton);
    EXPECT_EQ (cmd().getCurrentInputNote(), 0);

    // Single mode: from the root every time.
    cmd().multiModeParam->setValueNotifyingHost (0.0f);
    // In single mode each step starts from the root, so two presses give defaultNote + 1, not + 2.
    page->buttonClicked (&page->nextInputButton);
    page->buttonClicked (&page->nextInputButton);
    EXPECT_EQ (cmd().getCurrentInputNote(), CMDProcessor::defaultNote + 1);
    page->changeListenerCallback (&cmd());
    EXPECT_EQ (page->rootKeyboard->highlightedNote, CMDProcessor::defaultNote);

    // Without learn mode a Shift release does nothing.
    cmd().setLearning (false);
    cmd().multiModeParam->setValueNotifyingHost (1.0f);
    cmd().selectInputNote (40);
    page->modifierKeysChanged (juce::ModifierKeys::shiftModifier);
    page->modifierKeysChanged ({});
    EXPECT_EQ (cmd().getCurrentInputNote(), 40);
}

TEST_F (ChordPage, TheFrontPanelFollowsLearnAndSharesThePagesPresets)
{
    write ("a.xml", "<Preset MultiOn=\"1\"/>");
    write ("c.xml", "<Preset MultiOn=\"1\"/>");
    auto editor = makeEditor();
    auto& panel = *editor->cmdFrontPanel;
    auto& chordPage = *editor->cmdEditorPage;
    ASSERT_EQ (chordPage.presetsFolder, folder);
    chordPage.refreshPresetList();
    ASSERT_EQ (panel.presetsComboBox.getNumItems(), 2);

    // The learn state reaches the panel asynchronously, so the loop runs until the panel's button
    // follows.
    chordPage.learnButton.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return panel.learnButton.getToggleState(); }));
    EXPECT_TRUE (cmd().learning.load());

    // Choosing on the panel loads through the page; both show it.
    panel.presetsComboBox.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (cmd().getPresetFile(), folder.getChildFile ("c.xml"));
    EXPECT_EQ (chordPage.presetsComboBox.getSelectedId(), 2);
    EXPECT_EQ (panel.presetsComboBox.getSelectedId(), 2);

    // A save before the loaded file shifts the ids: the panel's copy follows the page's.
    chordPage.chooseSaveFile = [&] (const juce::File&, std::function<void (const juce::File&)> done) {
        done (folder.getChildFile ("b.xml"));
    };
    chordPage.buttonClicked (&chordPage.saveButton);
    // b.xml sorts between a and c, so c moves to id 3; selecting id 3 on the panel must still load
    // c.
    ASSERT_EQ (panel.presetsComboBox.getNumItems(), 3);
    panel.presetsComboBox.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (cmd().getPresetFile(), folder.getChildFile ("c.xml"));
}
