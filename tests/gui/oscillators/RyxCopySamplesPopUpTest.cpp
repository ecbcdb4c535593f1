/*
 * Tests the pop-up that scans a user sample folder on its own thread and lists each sub-folder in
 * a combo box. Each case builds a folder with sub-folders plus a loose file, starts the scan, and
 * runs the message loop until the box fills. It then checks which entry is preselected and what
 * Cancel and OK leave in selectedFolder and okClicked. The second test points the pop-up at a
 * folder that does not exist, and checks that destroying the pop-up stops its still-running thread
 * within stopTimeoutMs.
 */
#include "gui/oscillators/RyxCopySamplesPopUp.h"

#include "support/MessageLoop.h"
#include "support/TempDataRoots.h"

#include <gtest/gtest.h>

namespace
{
// Makes each named sub-folder under a "Sampler Osc" child of the temp root, and adds a .wav file
// that the scan must not list. The folder is shared by all cases, so the caller deletes it at the
// end of each one.
juce::File userFolderWith (const TempDataRoots& roots, const juce::StringArray& folders)
{
    const auto user = roots.folder().getChildFile ("Sampler Osc");
    for (const auto& name : folders)
        user.getChildFile (name).createDirectory();
    user.getChildFile ("loose.wav").replaceWithText ("RIFF");
    return user;
}
} // namespace

TEST (RyxCopySamplesPopUpTest, ListsTheSubFoldersOnlyAndPreselectsExactlyImported)
{
    TempDataRoots roots;
    // clang-format off
    const struct { juce::StringArray folders; juce::String selected; } cases[] = {
        { { "Drums", "Imported", "Vocals" }, "Imported" },
        { { "Drums", "imported" },           "" }, // letter case counts
    };
    // clang-format on
    for (const auto& c : cases)
    {
        const auto user = userFolderWith (roots, c.folders);
        RyxCopySamplesPopUp popup (user);
        EXPECT_EQ (popup.scanThread.getThreadName(), "ImportSamplesPopup");
        EXPECT_TRUE (popup.folderFilter.getDescription().startsWith ("User Sample Folders"));
        EXPECT_EQ (popup.folderComboBox.getNumItems(), 0) << "nothing scanned before the first need";
        popup.startScan();
        ASSERT_TRUE (
            runMessageLoopUntil ([&] { return popup.folderComboBox.getNumItems() == c.folders.size(); }));
        // Runs the loop a little longer, so that a late or repeated entry from the scan would show
        // in the counts below.
        runMessageLoopFor (50);
        EXPECT_EQ (popup.folders.size(), c.folders.size()) << "each folder once, no file";
        EXPECT_EQ (popup.folderComboBox.getText(), c.selected);
        EXPECT_EQ (popup.folderComboBox.getTextWhenNothingSelected(), "Select folder...");

        // Cancel still records the folder; OK with nothing chosen reports none.
        popup.buttonClicked (&popup.cancelButton);
        EXPECT_FALSE (popup.okClicked);
        EXPECT_EQ (popup.selectedFolder,
                   c.selected.isEmpty() ? juce::File() : user.getChildFile (c.selected));
        // Clears the selection so that OK has no folder to report.
        popup.folderComboBox.setSelectedId (0, juce::dontSendNotification);
        popup.buttonClicked (&popup.okButton);
        EXPECT_TRUE (popup.okClicked);
        EXPECT_EQ (popup.selectedFolder, juce::File());
        // Removes the folders so the next case starts from an empty folder.
        user.deleteRecursively();
    }
}

TEST (RyxCopySamplesPopUpTest, AMissingFolderListsNothingAndTheThreadStopsWithThePopUp)
{
    TempDataRoots roots;
    auto popup = std::make_unique<RyxCopySamplesPopUp> (roots.folder().getChildFile ("absent"));
    popup->startScan();
    runMessageLoopFor (100);
    EXPECT_EQ (popup->folderComboBox.getNumItems(), 0);
    EXPECT_EQ (popup->folderComboBox.getTextWhenNoChoicesAvailable(), "No folders found...");
    EXPECT_TRUE (popup->scanThread.isThreadRunning());
    const auto started = juce::Time::getMillisecondCounter();
    popup.reset();
    EXPECT_LT (juce::Time::getMillisecondCounter() - started,
               (juce::uint32) RyxCopySamplesPopUp::stopTimeoutMs);
}
