/*
 * Drives the editor's preset bar through its buttons, static menu callbacks and listener calls,
 * and checks what reaches the preset loader, the database, the files on disk and the warnings the
 * editor shows. Outside effects go through the bar's replaceable seams (openUrl, revealFolder,
 * chooseFile) and a FakeOpener, whose constructor status plays the exit status of the system
 * opener, so no browser, file manager or dialog appears. Many results arrive on later message-loop
 * turns, so each action is followed by runMessageLoopUntil or runMessageLoopFor before it is
 * checked. Write failures come from WriteFailures, as a read-only folder or a filled folder, and
 * are undone before the next step.
 */
#include "PresetBarFixture.h"
#include "core/DataFolders.h"
#include "core/PluginProcessorGlobalSettings.h"
#include "gui/presets/PresetSettingsMenu.h"
#include "support/FakeOpener.h"
#include "support/WriteFailures.h"

#include <optional>
#include <sys/stat.h>

namespace
{
class RyxPresetBarTest : public PresetBarFixture
{
protected:
    // Spins the message loop for up to 5000 ms until the loader's name equals name; on a timeout,
    // the failure message prints the name that was actually loaded.
    void waitForLoad (const juce::String& name)
    {
        EXPECT_TRUE (runMessageLoopUntil ([&] { return loadedName() == name; }, 5000)) << loadedName();
    }
};
} // namespace

TEST_F (RyxPresetBarTest, TheBarHoldsItsTenButtonsAndPutsItsPanelsOnTheEditor)
{
    // Expected child names in child-index order, so the test fails if the bar gains, loses or
    // reorders a child.
    const char* barChildren[] = {"presetComboBox",   "previousPresetButton", "nextPresetButton",
                                 "savePresetButton", "openPopupBrowser",     "saveAsPresetButton",
                                 "settingsButton",   "helpButton",           "initButton",
                                 "menuButton"};
    ASSERT_EQ (bar().getNumChildComponents(), (int) std::size (barChildren));
    for (int i = 0; i < (int) std::size (barChildren); ++i)
        EXPECT_EQ (bar().getChildComponent (i)->getName(), barChildren[i]);

    // These panels are children of the editor rather than of the bar, and each of them starts
    // hidden.
    for (const char* panel :
         {"confirmOverwriteComponent", "RyxSavePresetContainer", "PresetsBrowser", "confirmUpdatePresets"})
    {
        auto* c = find (*editor, panel);
        ASSERT_NE (c, nullptr) << panel;
        EXPECT_EQ (c->getParentComponent(), editor.get()) << panel;
        EXPECT_FALSE (c->isVisible()) << panel;
    }
    // The save background sits inside the save container, not directly on the editor.
    EXPECT_EQ (find (*editor, "savePresetBackground")->getParentComponent()->getName(),
               "RyxSavePresetContainer");
}

TEST_F (RyxPresetBarTest, NextAndPreviousWalkTheVisibleListAndLoadOnlyTheLastRequest)
{
    // Making the first visible preset current starts its load; the names are taken from the
    // visible order afterwards, so the test does not depend on how the list sorts. With four
    // visible presets, index 3 is the one reached by wrapping back from index 0.
    database().setCurrentPreset (database().getVisiblePreset (0).get());
    const auto first = database().getVisiblePreset (0)->name;
    const auto second = database().getVisiblePreset (1)->name;
    const auto last = database().getVisiblePreset (3)->name;
    waitForLoad (first);

    bar().nextPresetButton.triggerClick();
    runMessageLoopUntil ([&] { return loadedName() == second; });
    EXPECT_EQ (loadedName(), second);

    // Previous twice from the second: the first, then around to the last; one load, of the last.
    bar().buttonClicked (&bar().previousPresetButton);
    bar().buttonClicked (&bar().previousPresetButton);
    // Before the loop turns, the pending request already names the last preset, so the second
    // click replaced the first request instead of queuing behind it.
    EXPECT_EQ (bar().loadRequest.getPendingFile().getFileNameWithoutExtension(), last);
    waitForLoad (last);
    EXPECT_EQ (bar().presetComboBox.getButtonText(), last);
}

TEST_F (RyxPresetBarTest, AMenuChoiceMakesTheMenuWhatStepsAndOpeningTheBrowserEndsThat)
{
    // From the last menu item, Next lands on menu position 1, so stepping follows
    // menuItemPresetIndices rather than the visible list.
    ASSERT_GT (bar().presetMenu.menuItemPresetIndices.size(), 4);
    const int lastItem = bar().presetMenu.menuItemPresetIndices.size() - 1;
    // Calls the static popup callback directly, with the bar as its context, in the same way the
    // popup menu would.
    RyxPresetBarComponent::presetMenuItemChosen (lastItem, &bar());
    // Menu items map to database indices through menuItemPresetIndices, so the expected name is
    // looked up through that table.
    const auto lastName = database().getPreset (bar().presetMenu.menuItemPresetIndices[lastItem])->name;
    waitForLoad (lastName);

    bar().buttonClicked (&bar().nextPresetButton);
    EXPECT_EQ (bar().presetMenu.menuPosition, 1);
    waitForLoad (database().getPreset (bar().presetMenu.menuItemPresetIndices[1])->name);

    // The name button opens the browser, then closes it and leaves its tag view.
    bar().buttonClicked (&bar().presetComboBox);
    EXPECT_TRUE (browser().isVisible());
    // Opening the browser sets menuPosition back to 0, which ends stepping through the menu order.
    EXPECT_EQ (bar().presetMenu.menuPosition, 0);
    // The tag view is switched on before closing to show that closing also leaves it.
    browser().setTagEditMode (true);
    bar().buttonClicked (&bar().presetComboBox);
    EXPECT_FALSE (browser().isVisible());
    EXPECT_FALSE (browser().isTagEditMode());
}

TEST_F (RyxPresetBarTest, TheModifiedMarkFollowsTheLoaderAndNeverStandsAlone)
{
    auto& loader = processor->getPresetManager();
    database().setCurrentPreset (database().getVisiblePreset (0).get());
    const auto name = database().getVisiblePreset (0)->name;
    waitForLoad (name);

    // The modified flag reaches the bar as a notification, and the name gains a trailing star.
    loader.setHasBeenModified (true);
    runMessageLoopUntil ([&] { return bar().presetComboBox.getButtonText() == name + "*"; });
    EXPECT_EQ (bar().presetComboBox.getButtonText(), name + "*");
    // A text with stars inside it: an unmodified notification removes every star, not only a
    // trailing one, which gives "Ab".
    bar().presetComboBox.setButtonText ("A*b*");
    bar().hasBeenModifiedChanged (&loader, false);
    runMessageLoopFor (20);
    EXPECT_EQ (bar().presetComboBox.getButtonText(), "Ab");

    // An empty name stays empty when it is marked modified, so a star never appears without a
    // name.
    bar().presetComboBox.setButtonText ({});
    bar().hasBeenModifiedChanged (&loader, true);
    runMessageLoopFor (20);
    EXPECT_EQ (bar().presetComboBox.getButtonText(), "");
}

TEST_F (RyxPresetBarTest, AnOverwriteWithoutACurrentRecordKeepsTheFilesHeader)
{
    // The loader has a file but the database has no current record, so the overwrite must take its
    // attributes from the file itself.
    const auto file = presetFile ("Warm Pad");
    processor->getPresetManager().setCurrentPresetFile (file);
    database().setCurrentPreset (nullptr);

    bar().buttonClicked (&bar().savePresetButton);
    ASSERT_TRUE (bar().confirmOverwriteComponent.isVisible());
    // Confirming writes the file; the checks below read the attributes back from the XML on disk.
    bar().confirmOverwriteComponent.buttonClicked (&bar().confirmOverwriteComponent.confirmButton);
    runMessageLoopFor (50);

    EXPECT_FALSE (bar().confirmOverwriteComponent.isVisible());
    const auto saved = juce::XmlDocument::parse (file);
    ASSERT_NE (saved, nullptr);
    // Categories, genres and author all survive the overwrite.
    EXPECT_EQ (saved->getStringAttribute ("categories"), "Pads");
    EXPECT_EQ (saved->getStringAttribute ("genres"), "Ambient");
    EXPECT_EQ (saved->getStringAttribute ("author"), "Ann");
}

TEST_F (RyxPresetBarTest, WithoutAFileSaveOpensTheSavePanelAndAForeignPanelIsOnlyHidden)
{
    // With no current file, Save has nothing to overwrite, so it opens the save panel instead of
    // the confirmation.
    processor->getPresetManager().setCurrentPresetFile ({});
    bar().buttonClicked (&bar().savePresetButton);
    EXPECT_FALSE (bar().confirmOverwriteComponent.isVisible());
    EXPECT_TRUE (bar().savePresetContainer->isVisible());
    EXPECT_TRUE (bar().savePresetComp->isVisible());

    const auto userFolder = database().presetsRoot.getChildFile ("User");
    // A second save component that the bar does not own, built with a null first argument; its
    // confirmation must not be acted on.
    RyxSavePresetComp other (nullptr, &database(), userFolder, ".SndPr", "User Presets");
    other.setVisible (true);
    const auto target = userFolder.getChildFile ("User Presets/Other.SndPr");
    // For a component that is not its own, the bar only hides it and writes nothing to the target.
    bar().savePresetConfirmed (&other, target);
    EXPECT_FALSE (other.isVisible());
    EXPECT_FALSE (target.exists());
}

TEST_F (RyxPresetBarTest, TheHelpButtonAndTheMenusServerItemsAreDisabledWhileNoServerIsKnown)
{
    // The items of the settings menu that work on the server, and whether they are live.
    const auto serverItems = [this] {
        juce::StringArray live;
        // Walks every settings-menu item and keeps only those for which needsServer is true, as
        // "text on" or "text off", joined with commas.
        for (juce::PopupMenu::MenuItemIterator it (bar().settingsMenu); it.next();)
            if (PresetSettingsMenu::needsServer (it.getItem().itemID))
                live.add (it.getItem().text + (it.getItem().isEnabled ? " on" : " off"));
        return live.joinIntoString (", ");
    };

    juce::Array<juce::URL> opened;
    // Records each opened URL instead of launching a browser.
    bar().seams.openUrl = [&] (const juce::URL& u, UrlLauncher::Answer) { opened.add (u); };

    auto& help = bar().helpButton;
    // With no server address set, help is disabled, and clicking it opens nothing.
    EXPECT_FALSE (help.isEnabled());
    EXPECT_EQ (serverItems(), "Video Tutorials off, RYX 2 Forum off, Check for updates off");
    help.triggerClick();
    runMessageLoopFor (20);
    EXPECT_TRUE (opened.isEmpty());

    // The server set, and unset again: the editor follows the settings.
    settings().setValue ("updateBaseUrl", "https://updates.example.org/");
    // The settings change is delivered by calling the editor's listener directly, so enabling does
    // not wait for a change message.
    editor->changeListenerCallback (&settings());
    EXPECT_TRUE (help.isEnabled());
    EXPECT_EQ (serverItems(), "Video Tutorials on, RYX 2 Forum on, Check for updates on");
    help.triggerClick();
    runMessageLoopFor (20);
    ASSERT_EQ (opened.size(), 1);
    // The help page is the server base with a fixed path appended.
    EXPECT_EQ (opened[0].toString (false), "https://updates.example.org/support/ryx-2");
    // An address with the ftp scheme counts as no server, so everything is disabled again.
    settings().setValue ("updateBaseUrl", "ftp://nowhere");
    editor->changeListenerCallback (&settings());
    EXPECT_FALSE (help.isEnabled());
    EXPECT_EQ (serverItems(), "Video Tutorials off, RYX 2 Forum off, Check for updates off");
}

TEST_F (RyxPresetBarTest, TheSettingsMenuReachesTheWorldOnlyThroughItsSeams)
{
    juce::Array<juce::File> revealed;
    juce::Array<juce::URL> opened;
    juce::File toChoose;
    // Each seam records its argument; chooseFile answers at once with toChoose, so a dialog flow
    // completes inside the menu call.
    bar().seams.revealFolder = [&] (const juce::File& f, UrlLauncher::Answer) { revealed.add (f); };
    bar().seams.openUrl = [&] (const juce::URL& u, UrlLauncher::Answer) { opened.add (u); };
    bar().seams.chooseFile = [&] (std::unique_ptr<juce::FileChooser>, int,
                                  std::function<void (const juce::File&)> done) { done (toChoose); };
    using namespace PresetSettingsMenu;

    // Revealing the user preset folder opens the User folder under the presets root.
    RyxPresetBarComponent::settingsMenuItemChosen (openUserPresetFolder, &bar());
    EXPECT_EQ (revealed.getLast(), database().presetsRoot.getChildFile ("User"));

    // No server known: the web pages open nothing; dismissed and unknown items do nothing.
    for (int id : {(int) videoTutorials, (int) forum, 0, -1, 99})
        RyxPresetBarComponent::settingsMenuItemChosen (id, &bar());
    EXPECT_TRUE (opened.isEmpty());
    // The server is set here without notifying the editor, and the forum item still opens, so the
    // menu reads the setting when the item is chosen.
    settings().setValue ("updateBaseUrl", "https://updates.example.org/");
    RyxPresetBarComponent::settingsMenuItemChosen (forum, &bar());
    ASSERT_EQ (opened.size(), 1);
    EXPECT_EQ (opened[0].toString (false), "https://updates.example.org/c/plugins/ryx-2");

    // "Load Preset": a file below the presets loads in place; one from elsewhere as a free copy.
    toChoose = presetFile ("Sub Bass");
    RyxPresetBarComponent::settingsMenuItemChosen (loadPreset, &bar());
    // A file inside the presets root becomes the current file as it is.
    EXPECT_EQ (processor->getPresetManager().getCurrentPresetFile(), toChoose);
    const auto outside = roots.folder().getChildFile ("elsewhere/Warm Pad.SndPr");
    outside.getParentDirectory().createDirectory();
    ASSERT_TRUE (presetFile ("Warm Pad").copyFileTo (outside));
    const auto userPresets = database().presetsRoot.getChildFile ("User/User Presets");
    // A copy already sits at the user folder's "Warm Pad" name, so the imported copy must take the
    // next free name, "Warm Pad (2)".
    ASSERT_TRUE (presetFile ("Warm Pad").copyFileTo (userPresets.getChildFile ("Warm Pad.SndPr")));
    toChoose = outside;
    RyxPresetBarComponent::settingsMenuItemChosen (loadPreset, &bar());
    EXPECT_EQ (processor->getPresetManager().getCurrentPresetFile(),
               userPresets.getChildFile ("Warm Pad (2).SndPr"));

    // A MIDI map file of another kind changes nothing; a saved map reads back.
    const auto mapFile = roots.folder().getChildFile ("map.xml");
    toChoose = mapFile;
    RyxPresetBarComponent::settingsMenuItemChosen (saveMidiMap, &bar());
    ASSERT_TRUE (mapFile.existsAsFile());
    EXPECT_EQ (juce::XmlDocument::parse (mapFile)->getTagName(), "RyxMidiMap");
    const auto other = roots.folder().getChildFile ("other.xml");
    // A file with a different root tag is refused on load, so its cc1 attribute never reaches the
    // MIDI learn state.
    other.replaceWithText ("<Other cc1=\"x\"/>");
    toChoose = other;
    RyxPresetBarComponent::settingsMenuItemChosen (loadMidiMap, &bar());
    juce::XmlElement after ("RyxMidiMap");
    processor->getMidiLearn().writeToXml (after);
    EXPECT_FALSE (after.hasAttribute ("cc1"));
}

TEST_F (RyxPresetBarTest, TheManualAndTheUserFoldersSayWhyTheyDidNotOpen)
{
    juce::StringArray warnings;
    // Each warning is recorded as "title: message" instead of being shown.
    editor->showWarning = [&] (const juce::String& title, const juce::String& message) {
        warnings.add (title + ": " + message);
    };
    juce::Array<juce::URL> openedPages;
    bar().seams.openUrl = [&] (const juce::URL& u, UrlLauncher::Answer) { openedPages.add (u); };
    settings().setValue ("updateBaseUrl", "https://updates.example.org/"); // no web page stands in
    // The manual and the wave folder are looked for under the system application support root, and
    // the preset folder under the presets root.
    const auto manual = getSystemAppSupportRoot().getChildFile ("Virelo Works/RYX 2/manual.pdf");
    const auto presetFolder = database().presetsRoot.getChildFile ("User");
    const auto waveFolder = getSystemAppSupportRoot().getChildFile ("Virelo Works/RYX 2/Waves/User");
    // The answers come from the opener's end, on the message thread: a warning, or nothing once
    // the opener ended.
    const auto choose = [&] (int item, bool warned) {
        // Counts the warnings before the call, so only a warning added by this item ends the wait;
        // the extra 20 ms lets any late, unexpected warning show up in the totals.
        const auto before = warnings.size();
        RyxPresetBarComponent::settingsMenuItemChosen (item, &bar());
        if (warned)
        {
            EXPECT_TRUE (runMessageLoopUntil ([&] { return warnings.size() > before; })) << item;
        }
        runMessageLoopFor (20);
    };
    using namespace PresetSettingsMenu;

    // Not there: no opener runs, and the user is told where it was looked for.
    {
        // The opener would end with status 0, but it must never run, because neither target
        // exists.
        const FakeOpener opener (0);
        ASSERT_FALSE (manual.exists());
        choose (manualPdf, true);
        ASSERT_TRUE (manual.createDirectory()); // a folder of that name is no manual
        choose (manualPdf, true);
        ASSERT_FALSE (waveFolder.exists());
        choose (openUserWaveFolder, true);
        EXPECT_TRUE (opener.arguments().isEmpty());
        // Two identical manual warnings, one for each attempt, followed by the wave folder's
        // warning.
        const auto noFile = "Manual PDF: There is no file at\n" + manual.getFullPathName();
        EXPECT_EQ (warnings, juce::StringArray (noFile, noFile,
                                                "Open User Wave Folder: There is no folder at\n" +
                                                    waveFolder.getFullPathName()));
        warnings.clear();
    }

    // There, and opened.
    ASSERT_TRUE (manual.deleteRecursively());
    // A minimal file at the manual's path; only its existence matters here.
    ASSERT_TRUE (manual.replaceWithText ("%PDF-1.4\n"));
    ASSERT_TRUE (waveFolder.createDirectory());
    ASSERT_TRUE (presetFolder.isDirectory());
    for (const auto& [item, target] : {std::pair<int, juce::File> (manualPdf, manual),
                                       std::pair<int, juce::File> (openUserPresetFolder, presetFolder),
                                       std::pair<int, juce::File> (openUserWaveFolder, waveFolder)})
    {
        const FakeOpener opener (0);
        choose (item, false);
        // Waits for the opener to end, then gives the bar time to see its status; with status 0,
        // no warning follows.
        ASSERT_TRUE (runMessageLoopUntil ([&] { return opener.hasEnded(); }));
        runMessageLoopFor (200); // its end is seen and answered
        EXPECT_EQ (opener.arguments(), juce::StringArray ("1", target.getFullPathName()));
    }
    EXPECT_TRUE (warnings.isEmpty()) << warnings.joinIntoString (" | ").toStdString();

    // There, but no application could open it: "xdg-open" ended with its status 3.
    {
        // Status 3 means no application took the target, so each item warns, using the file
        // wording or the folder wording.
        const FakeOpener opener (3);
        for (int item : {(int) manualPdf, (int) openUserPresetFolder, (int) openUserWaveFolder})
            choose (item, true);
    }
    EXPECT_EQ (warnings, juce::StringArray (
                             "Manual PDF: No application could open the file\n" + manual.getFullPathName(),
                             "Open User Preset Folder: No application could open the folder\n" +
                                 presetFolder.getFullPathName(),
                             "Open User Wave Folder: No application could open the folder\n" +
                                 waveFolder.getFullPathName()));
    // None of these went through openUrl; files and folders go only through the opener.
    EXPECT_TRUE (openedPages.isEmpty());
}

TEST_F (RyxPresetBarTest, TheWebPagesSayWhenNoBrowserCouldOpenThem)
{
    juce::StringArray warnings;
    editor->showWarning = [&] (const juce::String& title, const juce::String& message) {
        warnings.add (title + ": " + message);
    };
    // The server is set and the editor is notified, so the help button is enabled for the Help
    // row.
    settings().setValue ("updateBaseUrl", "https://updates.example.org/");
    editor->changeListenerCallback (&settings());
    using namespace PresetSettingsMenu;
    // clang-format off
    const struct { const char* title; std::function<void()> choose; const char* page; } pages[] = {
        { "Video Tutorials", [&] { RyxPresetBarComponent::settingsMenuItemChosen (videoTutorials, &bar()); }, "/courses/ryx-2" },
        { "RYX 2 Forum",     [&] { RyxPresetBarComponent::settingsMenuItemChosen (forum, &bar()); },          "/c/plugins/ryx-2" },
        { "Help",            [&] { bar().buttonClicked (&bar().helpButton); },                                "/support/ryx-2" },
    };
    // clang-format on

    // xdg-open ends with 0 when a browser took the page, 3 when it found none.
    for (int status : {0, 3})
        for (const auto& page : pages)
        {
            const FakeOpener opener (status);
            const auto before = warnings.size();
            page.choose();
            // Waits until the opener has received its arguments, which shows the page was handed
            // to it.
            ASSERT_TRUE (runMessageLoopUntil ([&] { return !opener.arguments().isEmpty(); }, 5000));
            // For status 0, the short wait only gives a wrong warning the chance to appear; for
            // status 3, it waits up to 5000 ms for the real one.
            runMessageLoopUntil ([&] { return warnings.size() > before; }, status == 0 ? 300 : 5000);
            const auto address = juce::String ("https://updates.example.org") + page.page;
            EXPECT_EQ (opener.arguments(), juce::StringArray ("1", address));
            if (status == 0)
                EXPECT_EQ (warnings.size(), before) << page.title;
            else
                EXPECT_EQ (warnings[warnings.size() - 1],
                           juce::String (page.title) + ": No browser could open the page\n" + address);
        }
    // Three warnings in all: one for each page in the status-3 pass and none in the status-0 pass.
    EXPECT_EQ (warnings.size(), 3);
}

TEST_F (RyxPresetBarTest, AnOpenerThatEndsAfterTheEditorClosedTellsNoOne)
{
    // The counter is held by a shared_ptr captured by value, so the lambda keeps it alive for as
    // long as the lambda exists.
    auto warnings = std::make_shared<int> (0);
    editor->showWarning = [warnings] (const juce::String&, const juce::String&) { ++*warnings; };
    // whenReleased keeps the opener running until release is called, so the editor can be
    // destroyed while the open is still pending.
    const FakeOpener opener (3, FakeOpener::Ends::whenReleased);
    RyxPresetBarComponent::settingsMenuItemChosen (PresetSettingsMenu::openUserPresetFolder, &bar());
    ASSERT_TRUE (runMessageLoopUntil ([&] { return !opener.arguments().isEmpty(); }));
    // The editor is destroyed before the opener ends, so its end has no editor left to warn.
    editor.reset();
    opener.release();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return opener.hasEnded(); }));
    runMessageLoopFor (800); // its end is seen and answered
    // The end is seen, yet no warning is shown, even though the status was 3.
    EXPECT_EQ (*warnings, 0);
}

TEST_F (RyxPresetBarTest, AStoredViewStateComesBackWhenTheSettingsChange)
{
    // The stored state puts column type 4 in slot 1, which the first selector shows as AUTHOR.
    const auto state = "<editorState><chooserState><Column0/><Column1 type=\"4\"/><Column2 type=\"3\"/>"
                       "<Column3 type=\"0\"/></chooserState></editorState>";
    settings().setValue ("editorState", state);
    // A synchronous change message from the global settings makes the editor read the stored state
    // again.
    processor->getGlobalSettings().sendSynchronousChangeMessage();
    runMessageLoopFor (20);
    EXPECT_EQ (browser().selectableColumnComboBoxes[0]->getText(), "AUTHOR");
    EXPECT_EQ (browser().presetChooser->getSlot (1)->columnName, "Author");
}

TEST_F (RyxPresetBarTest, ASaveAsThatFailsIsToldAndChangesNothingThenWorksWithRoomAgain)
{
    juce::StringArray warnings;
    editor->showWarning = [&] (const juce::String& title, const juce::String& message) {
        warnings.add (title + ": " + message);
    };
    auto& loader = processor->getPresetManager();
    const auto userPresets = database().presetsRoot.getChildFile ("User/User Presets");
    // The name contains a dot, so "Pad v1.2" must not be cut at ".2" as if that were an extension.
    const auto target = userPresets.getChildFile ("Pad v1.2.SndPr");
    // Opens Save As, types the name with notification, clicks Save, and then gives the write 50
    // ms.
    auto saveAs = [&] (const juce::String& name) {
        bar().buttonClicked (&bar().saveAsPresetButton);
        auto& panel = *bar().savePresetComp;
        panel.nameEditor.setText (name, true);
        panel.buttonClicked (&panel.saveButton);
        runMessageLoopFor (50);
    };

    // A folder this user may not write, then a full disk (a filled tmpfs over the folder).
    for (const bool fullDisk : {false, true})
    {
        SCOPED_TRACE (fullDisk ? "full disk" : "read-only folder");
        warnings.clear();
        const auto warm = presetFile ("Warm Pad");
        // Starts from a modified Warm Pad with no database record, so a failed save can be seen to
        // leave the file, the flag and the starred name as they were.
        database().setCurrentPreset (nullptr);
        loader.setCurrentPresetFile (warm);
        loader.setHasBeenModified (true);
        runMessageLoopUntil ([&] { return bar().presetComboBox.getButtonText() == "Warm Pad*"; });

        std::optional<WriteFailures::FullFolder> disk;
        if (fullDisk)
        {
            // The filled folder may not be available on this machine; if it is not, the rest of
            // the test is skipped with the reason.
            disk.emplace (userPresets);
            if (!disk->isReady())
                GTEST_SKIP() << disk->why();
            saveAs ("Pad v1.2");
        }
        else
        {
            ASSERT_TRUE (WriteFailures::makeReadOnly (userPresets));
            // Privileges are dropped only for this block, so the save runs as a user the folder's
            // permissions apply to.
            const WriteFailures::UnprivilegedAccess normalUser;
            saveAs ("Pad v1.2");
        }

        ASSERT_EQ (warnings.size(), 1);
        // The warning names the full target path on its first line and gives the cause at its end.
        EXPECT_TRUE (warnings[0].startsWith ("Preset not saved: " + target.getFullPathName() + "\n"))
            << warnings[0];
        EXPECT_TRUE (warnings[0].endsWith (fullDisk ? "There is no space left on the disk."
                                                    : "You have no permission to write there."));
        EXPECT_FALSE (target.exists());
        EXPECT_EQ (loader.getCurrentPresetFile(), warm);
        EXPECT_TRUE (loader.hasBeenModified());
        EXPECT_EQ (bar().presetComboBox.getButtonText(), "Warm Pad*");
        // The database has no record under the new name after the failed save.
        EXPECT_EQ (presetFile ("Pad v1.2"), juce::File());

        // With room again, the same save works, under the whole name typed.
        if (fullDisk)
            disk->makeRoom();
        else
            ASSERT_EQ (::chmod (userPresets.getFullPathName().toRawUTF8(), 0755), 0);
        saveAs ("Pad v1.2");
        // Still one warning, because the working save adds none.
        EXPECT_EQ (warnings.size(), 1);
        EXPECT_TRUE (target.existsAsFile());
        EXPECT_EQ (loader.getCurrentPresetFile(), target);
        EXPECT_FALSE (loader.hasBeenModified());
        runMessageLoopUntil ([&] { return bar().presetComboBox.getButtonText() == "Pad v1.2"; });
        EXPECT_EQ (bar().presetComboBox.getButtonText(), "Pad v1.2");
        // The database picks up the new file later, so this wait is longer.
        runMessageLoopUntil ([&] { return presetFile ("Pad v1.2") == target; }, 5000);
        EXPECT_EQ (presetFile ("Pad v1.2"), target);

        // "Pad v1.3" is a preset of its own: nothing asks to replace "Pad v1.2".
        saveAs ("Pad v1.3");
        // No overwrite confirmation appears for a different name, even though it shares the "Pad
        // v1." prefix.
        EXPECT_FALSE (bar().savePresetComp->confirmation.isVisible());
        EXPECT_TRUE (userPresets.getChildFile ("Pad v1.3.SndPr").existsAsFile());
        EXPECT_TRUE (target.existsAsFile());
        // Both files are removed and the disk is released before rescanning, so the next pass
        // starts from the same tree.
        target.deleteFile();
        userPresets.getChildFile ("Pad v1.3.SndPr").deleteFile();
        disk.reset();
        rescan();
    }
}

TEST_F (RyxPresetBarTest, AMidiMapThatCannotBeSavedIsTold)
{
    juce::StringArray warnings;
    editor->showWarning = [&] (const juce::String& title, const juce::String& message) {
        warnings.add (title + ": " + message);
    };
    // The chooser hands back a path inside a folder that is made read-only.
    const auto folder = roots.folder().getChildFile ("maps");
    const auto mapFile = folder.getChildFile ("map.xml");
    bar().seams.chooseFile = [&] (std::unique_ptr<juce::FileChooser>, int,
                                  std::function<void (const juce::File&)> done) { done (mapFile); };
    ASSERT_TRUE (WriteFailures::makeReadOnly (folder));
    {
        const WriteFailures::UnprivilegedAccess normalUser;
        // The save is attempted without privileges, and its warning follows the same pattern as
        // the preset warning.
        RyxPresetBarComponent::settingsMenuItemChosen (PresetSettingsMenu::saveMidiMap, &bar());
    }
    EXPECT_EQ (warnings, juce::StringArray ("MIDI map not saved: " + mapFile.getFullPathName() +
                                            "\nYou have no permission to write there."));
    EXPECT_FALSE (mapFile.exists());
    ::chmod (folder.getFullPathName().toRawUTF8(), 0755);
}
