/*
 * Tests the editor's two lists of user folders. The kind passed as true is stored under
 * additionalSamplerFolders and the other kind under additionalWaveTableFolders, each as one
 * ";"-joined settings value. getAdditionalFolders splits that value and setAdditionalFolders joins
 * it, while addAdditionalFolder and the browser's removeFolderRequested edit it. The tables
 * browser's tree views pick up a change on the message loop, so the tests wait with
 * runMessageLoopUntil before reading their userFolders.
 */
#include "EditorFixture.h"
#include "oscillators/BrowserTree.h"

namespace
{
class RyxEditorFoldersTest : public EditorFixture
{
protected:
    RyxEditorFoldersTest()
    {
        // Made before the editor is built; a later test reaches BrowserTree::mainOsc() files
        // through the editor's tree views.
        BrowserTree::make();
        editor = makeEditor();
    }

    // Creates a real directory under the roots' "added" folder, since addAdditionalFolder refuses
    // a path that does not exist.
    juce::File folder (const juce::String& name) const
    {
        const auto f = roots.folder().getChildFile ("added").getChildFile (name);
        f.createDirectory();
        return f;
    }

    std::unique_ptr<RyxEditor> editor;
};
} // namespace

TEST_F (RyxEditorFoldersTest, TheStoredListSplitsAtEverySeparator)
{
    // clang-format off
    const struct { const char* stored; int count; } cases[] = {
        {"/a;/b", 2}, {"/a;", 2}, {"", 0}, {"/a", 1}, {";;", 3},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        // Empty pieces count: "/a;" gives 2 and ";;" gives 3, and only the empty string gives
        // none.
        settings().setValue ("additionalSamplerFolders", c.stored);
        EXPECT_EQ (editor->getAdditionalFolders (true).size(), c.count) << c.stored;
    }
    // Writing keeps empty entries too, so {"/x", "", "/y"} is stored as "/x;;/y".
    editor->setAdditionalFolders ({"/x", "", "/y"}, false);
    EXPECT_EQ (settings().getValue ("additionalWaveTableFolders"), "/x;;/y");
}

TEST_F (RyxEditorFoldersTest, AddingKeepsOneEntryPerFolderAndRefusesTheSeparator)
{
    const auto pads = folder ("Pads");
    EXPECT_TRUE (editor->addAdditionalFolder (pads, false));
    // Case is ignored when looking for a folder already in the list.
    EXPECT_FALSE (editor->addAdditionalFolder (juce::File (pads.getFullPathName().toUpperCase()), false))
        << "the same folder in other case";
    // A name containing ";" would split into two entries on reading back, so it is refused.
    EXPECT_FALSE (editor->addAdditionalFolder (folder ("Leads;Keys"), false)) << "would read back as two";
    EXPECT_FALSE (editor->addAdditionalFolder (pads.getChildFile ("missing"), false));
    EXPECT_EQ (editor->getAdditionalFolders (false), juce::StringArray (pads.getFullPathName()));
    EXPECT_TRUE (editor->getAdditionalFolders (true).isEmpty()) << "the other kind";
}

TEST_F (RyxEditorFoldersTest, RemovingARowStoresTheRestAndTheTreeViewsFollow)
{
    const juce::StringArray three{folder ("A").getFullPathName(), folder ("B").getFullPathName(),
                                  folder ("C").getFullPathName()};
    editor->setAdditionalFolders (three, true);
    auto& browser = *editor->tablesBrowser;
    // Tree views 3, 4 and 5 show the true kind's folders and view 0 does not; once view 5 has
    // them, view 3 is read without waiting.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return browser.treeViews[5]->userFolders.folders == three; }));
    EXPECT_EQ (browser.treeViews[3]->userFolders.folders, three);
    EXPECT_TRUE (browser.treeViews[0]->userFolders.folders.isEmpty());

    // Row 1 is B, so the remaining A and C are stored, joined by ";".
    browser.removeFolderRequested (browser.treeViews[4], 1);
    EXPECT_EQ (settings().getValue ("additionalSamplerFolders"), three[0] + ";" + three[2]);
    // Row 5 of two is past the end, so the stored value stays as it was.
    browser.removeFolderRequested (browser.treeViews[4], 5);
    EXPECT_EQ (settings().getValue ("additionalSamplerFolders"), three[0] + ";" + three[2])
        << "row past the end";
    EXPECT_TRUE (runMessageLoopUntil ([&] { return browser.treeViews[4]->userFolders.folders.size() == 2; }));
}

TEST_F (RyxEditorFoldersTest, UnchangedListsLeaveTheTreeViewsColumnsAlone)
{
    auto& browser = *editor->tablesBrowser;
    auto& tree = *browser.treeViews[0];
    tree.selectFile (BrowserTree::mainOsc().getChildFile ("Analog/Saw.wav"));
    ASSERT_EQ (tree.columns.size(), 2);
    // A property set by hand on the second column survives only if updateAdditionalFolders leaves
    // the columns in place.
    tree.columns[1]->getProperties().set ("marked", true);

    settings().setValue ("someOtherSetting", 3);
    editor->updateAdditionalFolders();
    EXPECT_TRUE (tree.columns[1]->getProperties().contains ("marked")) << "not rebuilt";

    // A changed list gives the tree views their folders and shows the same file again.
    editor->setAdditionalFolders ({folder ("Mine").getFullPathName()}, false);
    editor->updateAdditionalFolders();
    EXPECT_EQ (tree.userFolders.folders.size(), 1);
    // After the rebuild the same file is selected again, which gives back the same two columns.
    EXPECT_EQ (tree.currentFile, BrowserTree::mainOsc().getChildFile ("Analog/Saw.wav"));
    EXPECT_EQ (tree.columns.size(), 2);
}

TEST_F (RyxEditorFoldersTest, AddFolderAsksForAFolderAndAddsTheAnswerToItsKind)
{
    int asked = 0;
    RyxEditor::FileAnswer answer;
    // Stands in for the file chooser: it checks that a folder was asked for, counts the calls and
    // keeps the answer callback for the test to call.
    editor->chooseFile = [&] (const RyxEditor::FileRequest& request, RyxEditor::FileAnswer a) {
        EXPECT_TRUE (request.folder);
        ++asked;
        answer = std::move (a);
    };
    auto& browser = *editor->tablesBrowser;
    browser.treeViews[4]->addFolderButton.triggerClick();
    // The button's click reaches chooseFile through the message loop, hence the wait.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return asked == 1; }));
    // An empty file is a cancelled choice and stores nothing.
    answer ({}); // cancelled
    EXPECT_TRUE (editor->getAdditionalFolders (true).isEmpty());

    browser.treeViews[4]->addFolderButton.triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return asked == 2; }));
    const auto vocals = folder ("Vocals");
    answer (vocals);
    // View 4 belongs to the true kind, so the answer lands only in that list.
    EXPECT_EQ (editor->getAdditionalFolders (true), juce::StringArray (vocals.getFullPathName()));
    EXPECT_TRUE (editor->getAdditionalFolders (false).isEmpty());
    EXPECT_TRUE (runMessageLoopUntil ([&] { return browser.treeViews[3]->userFolders.folders.size() == 1; }));
}
