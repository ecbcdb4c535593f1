/*
 * Checks the presets browser: which children it has and which of them each view shows, how column
 * selectors swap, and how search and tag editing change the database and what the chooser dims. It
 * uses the bar fixture, reaching the browser through browser() and the database through
 * database(), and counts database change notifications with a small listener. Most steps are
 * followed by a short message-loop turn, because selector and list updates arrive on later turns.
 */
#include "gui/presets/RyxPresetsBrowserComponent.h"
#include "PresetBarFixture.h"
#include "gui/presets/OneChooserList.h"
#include "gui/presets/OnePresetTagEditColumn.h"
#include "gui/presets/PresetChooserTableComponent.h"
#include "gui/presets/PresetTagEditTableComponent.h"
#include "presets/PresetColumns.h"

namespace
{
class RyxPresetsBrowserTest : public PresetBarFixture
{
protected:
    // Reads the visible names under the list's lock, so the count and the rows stay consistent.
    juce::StringArray visibleNames()
    {
        juce::StringArray names;
        const juce::ScopedLock lock (database().listLock);
        for (int i = 0; i < database().getNumVisiblePresets(); ++i)
            names.add (database().getVisiblePreset (i)->name);
        return names;
    }

    /** Counts the database's presetsListChanged calls. */
    struct ChangeCounter : PresetsList::Listener
    {
        // Only list changes are counted; sort and current-preset notifications are ignored.
        void presetsListChanged (PresetsList*) override { ++changes; }
        void presetsListSorted (PresetsList*) override {}
        void currentPresetChanged (PresetsList*, OnePreset*) override {}
        int changes = 0;
    };
};
} // namespace

TEST_F (RyxPresetsBrowserTest, ChildrenComeInTheirOrderAndEachViewShowsItsOwn)
{
    auto& b = browser();
    struct Row
    {
        const char* name;
        bool inChooserView, inTagView;
    };
    // clang-format off
    const Row rows[] = {
        { "presetsBackground", true, true },          { "presetListComponent", true, true },
        { "presetsBrowserCloseButton", true, true },  { "presetChooser", true, false },
        { "comboboxBackground1", true, false },       { "selectableColumnComboBox1", true, false },
        { "comboboxBackground2", true, false },       { "selectableColumnComboBox2", true, false },
        { "comboboxBackground3", true, false },       { "selectableColumnComboBox3", true, false },
        { "categoryListLabel", true, true },          { "subCategoryListLabel", false, true },
        { "genreListLabel", false, true },            { "editLastColCombobox", false, true },
        { "tagEditor", false, true },                 { "editOpenButton", true, false },
        { "editCloseButton", false, true },           { "userTagPlusButton", false, true },
        { "userTagMinusButton", false, true },        { "refreshButton", true, true },
        { "searchTextEditor", true, true },           { "addUserTagComp", false, false },
        { "removeUserTagComp", false, false },        { "PresetBrowserMacrosComp", true, true },
    };
    // clang-format on
    EXPECT_EQ (b.getName(), "PresetsBrowser");
    // The background's image child is the ImageComponent's own; the browser's children are the rows.
    ASSERT_EQ (b.getNumChildComponents(), (int) std::size (rows));
    // Switching to tags and back again checks that the switch is reversible, and the names are
    // checked on every pass.
    for (bool editing : {false, true, false})
    {
        b.setTagEditMode (editing);
        for (int i = 0; i < (int) std::size (rows); ++i)
        {
            auto* child = b.getChildComponent (i);
            EXPECT_EQ (child->getName(), rows[i].name) << i;
            // addUserTagComp and removeUserTagComp are hidden in both views and appear only when
            // they are asked for.
            EXPECT_EQ (child->isVisible(), editing ? rows[i].inTagView : rows[i].inChooserView)
                << rows[i].name << (editing ? " (tags)" : " (chooser)");
        }
    }
    // Knob and label names are 1-based: knob index 2 is named Knob3, and label index 3 is named
    // Label4.
    EXPECT_EQ (b.macrosComponent.knobs[2]->getName(), "PresetBrowserMacroKnob3");
    EXPECT_EQ (b.macrosComponent.labels[3].getName(), "PresetBrowserMacroNameLabel4");
}

TEST_F (RyxPresetsBrowserTest, ChoosingTheColumnAnotherSelectorShowsSwapsThem)
{
    auto& b = browser();
    auto& boxes = b.selectableColumnComboBoxes;
    runMessageLoopFor (20);
    // The default state: genres, sub-categories, bank.
    EXPECT_EQ (boxes[0]->getText(), "GENRE");
    EXPECT_EQ (boxes[2]->getText(), "BANK");

    // Choosing GENRE in selector 3, while selector 1 already shows it, swaps the two, so selector
    // 1 takes BANK.
    boxes[2]->setSelectedItemIndex (2, juce::sendNotificationSync); // "GENRE" in box 3
    runMessageLoopFor (20);
    EXPECT_EQ (boxes[0]->getText(), "BANK");
    EXPECT_EQ (boxes[2]->getText(), "GENRE");
    const auto state = b.presetChooser->stateTree;
    // Selector i drives state child and slot i+1, so child 1 now has type 0 and child 3 has type
    // 2.
    EXPECT_EQ ((int) state.getChild (1).getProperty ("type"), 0);
    EXPECT_EQ ((int) state.getChild (3).getProperty ("type"), 2);
    EXPECT_EQ (b.presetChooser->getSlot (1)->columnName, PresetColumns::bank);
    EXPECT_EQ (b.presetChooser->getSlot (3)->columnName, PresetColumns::genres);

    // The browser's change message stores the swapped state.
    runMessageLoopFor (50);
    // After the change message, the stored settings text holds the swapped types.
    const auto stored = settings().getValue ("editorState");
    EXPECT_TRUE (stored.contains ("Column1 type=\"0\"")) << stored;
    EXPECT_TRUE (stored.contains ("Column3 type=\"2\"")) << stored;
}

TEST_F (RyxPresetsBrowserTest, SearchKeepsMatchingNamesAndTheSameTextRebuildsNothing)
{
    auto& b = browser();
    ChangeCounter counter;
    database().addListener (&counter);

    // The lowercase search matches both "PADS 2" and "Warm Pad", so matching ignores case.
    b.searchTextEditor.setText ("pad", true);
    runMessageLoopUntil ([&] { return counter.changes > 0; });
    auto names = visibleNames();
    // Sorted, because the visible order is not what is being checked.
    names.sort (true);
    EXPECT_EQ (names, juce::StringArray ({"PADS 2", "Warm Pad"}));

    const int before = counter.changes;
    // Calling the text-changed handler again with the same text must not start a new rebuild.
    b.textEditorTextChanged (b.searchTextEditor);
    runMessageLoopFor (50);
    EXPECT_EQ (counter.changes, before);

    b.searchTextEditor.setText ({}, true);
    // Clearing the search brings all four presets back.
    runMessageLoopUntil ([&] { return visibleNames().size() == 4; });
    EXPECT_EQ (visibleNames().size(), 4);
    database().removeListener (&counter);
}

TEST_F (RyxPresetsBrowserTest, TheUserTagColumnTakesTheFourthPlaceAfterOneLoopTurn)
{
    // A new browser: its last tag-edit column arrives with the selector's notification.
    RyxPresetsBrowserComponent fresh (&database(), editor.get());
    // The browser is constructed directly, and its fourth tag-edit column stays empty until the
    // loop delivers the selector's notification.
    ASSERT_EQ (fresh.tagEditor->visibleColumns.size(), 4);
    EXPECT_EQ (fresh.tagEditor->visibleColumns[3], nullptr);
    runMessageLoopFor (20);
    ASSERT_NE (fresh.tagEditor->visibleColumns[3], nullptr);
    EXPECT_EQ (fresh.tagEditor->visibleColumns[3]->columnName, PresetColumns::userTags);

    // Id 2 in the last-column selector turns that column to authors, synchronously.
    fresh.editLastColCombobox.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (fresh.tagEditor->visibleColumns[3]->columnName, PresetColumns::author);
}

TEST_F (RyxPresetsBrowserTest, AddingGoesToTheLastColumnAndAnEmptyTextAddsNothing)
{
    auto& b = browser();
    runMessageLoopFor (20);
    // The add panel opens with OK disabled while its text is empty.
    b.buttonClicked (&b.userTagPlusButton);
    EXPECT_TRUE (b.addUserTagComp.isVisible());
    EXPECT_FALSE (b.addUserTagComp.okButton.isEnabled());

    b.addUserTagComp.nameEditor.setText ("warm", true);
    b.addUserTagComp.buttonClicked (&b.addUserTagComp.okButton);
    runMessageLoopFor (20);
    EXPECT_FALSE (b.addUserTagComp.isVisible());
    // With the default last column, the new value goes to the user tags.
    EXPECT_TRUE (database().getColumnValues (PresetColumns::userTags).contains ("warm"));

    // Id 2 turns the last column to authors, so the next addition lands there.
    b.editLastColCombobox.setSelectedId (2, juce::sendNotificationSync);
    b.buttonClicked (&b.userTagPlusButton);
    b.addUserTagComp.nameEditor.setText ("Cy", true);
    b.addUserTagComp.buttonClicked (&b.addUserTagComp.okButton);
    runMessageLoopFor (20);
    EXPECT_TRUE (database().getColumnValues (PresetColumns::author).contains ("Cy"));

    // Cancel empties the text: nothing is added.
    const auto authors = database().getColumnValues (PresetColumns::author);
    b.buttonClicked (&b.userTagPlusButton);
    b.addUserTagComp.nameEditor.setText ("Dee", true);
    // Cancel clears the text before anything is added.
    b.addUserTagComp.buttonClicked (&b.addUserTagComp.cancelButton);
    EXPECT_EQ (b.addUserTagComp.nameEditor.getText(), "");
    runMessageLoopFor (20);
    EXPECT_EQ (database().getColumnValues (PresetColumns::author), authors)
        << database().getColumnValues (PresetColumns::author).joinIntoString (",");
}

TEST_F (RyxPresetsBrowserTest, ANewTagGivenToThePresetIsOfferedUndimmedAtOnce)
{
    auto& b = browser();
    runMessageLoopFor (20);
    const auto pad = presetFile ("Warm Pad");
    // Makes Warm Pad the current preset by matching its file among all presets.
    for (int i = 0; i < database().getNumPresets(); ++i)
        if (database().getPreset (i)->file == pad)
            database().setCurrentPreset (database().getPreset (i));

    // A genre chosen and let go again: the chooser knows which values the presets carry.
    auto* genres = b.presetChooser->getList (PresetColumns::genres);
    ASSERT_NE (genres, nullptr);
    // Selecting a genre row and then row 0 again leaves the filter as it was, but has the chooser
    // work out which values the presets carry.
    for (const int row : {1, 0})
    {
        genres->listBox.selectRow (row);
        runMessageLoopFor (50);
    }

    b.buttonClicked (&b.userTagPlusButton);
    b.addUserTagComp.nameEditor.setText ("warm", true);
    b.addUserTagComp.buttonClicked (&b.addUserTagComp.okButton);
    runMessageLoopFor (50);

    auto* chooserTags = b.presetChooser->getList (PresetColumns::userTags);
    ASSERT_NE (chooserTags, nullptr);
    // A tag counts as dimmed if the chooser does not list it at all or lists it in a dimmed row.
    const auto dimmed = [&] (const juce::String& tag) {
        const int row = chooserTags->model.values.indexOf (tag);
        return row < 0 || chooserTags->model.dimmedRows.contains (row);
    };
    EXPECT_TRUE (dimmed ("warm")) << "no preset carries it yet";
    // A tag that some preset already carries is not dimmed.
    EXPECT_FALSE (dimmed ("dark"));

    // Ticked for the current preset in the tag editor: the chooser offers it at once.
    auto* editTags = b.tagEditor->findColumn (PresetColumns::userTags);
    ASSERT_NE (editTags, nullptr);
    const int row = editTags->model.values.indexOf ("warm");
    // The tag must sit past row 0, because selecting row 0 below is what takes it off.
    ASSERT_GT (row, 0);
    // Selecting the row writes the tag into the preset file, and the chooser's dimming follows
    // without a rescan.
    editTags->listBox.selectRow (row, true, true);
    runMessageLoopFor (50);
    EXPECT_TRUE (pad.loadFileAsString().contains ("warm"));
    EXPECT_FALSE (dimmed ("warm"));

    // Taken off again, it is dimmed again.
    editTags->listBox.selectRow (0, true, true);
    runMessageLoopFor (50);
    EXPECT_FALSE (pad.loadFileAsString().contains ("warm"));
    EXPECT_TRUE (dimmed ("warm"));
}

TEST_F (RyxPresetsBrowserTest, RemovalActsOnTheValueChosenEvenAfterTheSelectorSwitched)
{
    auto& b = browser();
    runMessageLoopFor (20);
    const auto bassFile = presetFile ("Sub Bass");
    const auto leadFile = presetFile ("Bright Lead");
    // The lead file's exact text is kept, so the removal can be checked to leave it unchanged.
    const auto leadBytes = leadFile.loadFileAsString();

    // The menu over the user tags, "dark" chosen; then the selector turns to the authors.
    b.buttonClicked (&b.userTagMinusButton);
    // The static callback with item 1 sets up removal of that tag and shows the confirmation
    // panel.
    RyxPresetsBrowserComponent::removeUserTagMenuItemChosen (1, &b);
    EXPECT_TRUE (b.removeUserTagComp.isVisible());
    // Switching the selector to authors before confirming must not change which value is removed.
    b.editLastColCombobox.setSelectedId (2, juce::sendNotificationSync);
    b.removeUserTagComp.buttonClicked (&b.removeUserTagComp.okButton);
    // Closes the removal popup that the minus button opened.
    juce::PopupMenu::dismissAllActiveMenus();
    runMessageLoopFor (50);

    EXPECT_FALSE (b.removeUserTagComp.isVisible());
    EXPECT_FALSE (bassFile.loadFileAsString().contains ("dark"));
    EXPECT_EQ (leadFile.loadFileAsString(), leadBytes); // its author "Bo" stays
    EXPECT_TRUE (database().getColumnValues (PresetColumns::author).contains ("Bo"));
    // The pending removal is cleared once it has been carried out.
    EXPECT_FALSE (b.tagToRemove.isPending());
}
