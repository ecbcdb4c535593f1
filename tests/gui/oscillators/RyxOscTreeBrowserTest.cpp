/*
 * Tests the tree browser. A left strip holds the root-folder list, an add-folder button and the
 * list of added user folders; to its right, columns open one per folder level down to the chosen
 * file. The fixture makes the factory tree, starts the listing thread, gives the view its Factory,
 * User and DLC roots, and counts the view's change messages. The tests cover the geometry, how
 * selectFile opens and trims columns, how choosing rows opens columns and reports a new file once,
 * the left-arrow key, and the add and remove folder requests.
 */
#include "gui/oscillators/RyxOscTreeBrowser.h"

#include "BrowserTree.h"
#include "gui/oscillators/SimpleFileFilter.h"
#include "support/TempDataRoots.h"

#include <gtest/gtest.h>

namespace
{
class RyxOscTreeBrowserTest : public ::testing::Test
{
protected:
    RyxOscTreeBrowserTest()
    {
        BrowserTree::make();
        thread.startThread (juce::Thread::Priority::low);
        view.setRootFolders (BrowserTree::mainOsc ("Factory"), BrowserTree::mainOsc ("User"),
                             BrowserTree::mainOsc ("DLC"));
        view.addAndMakeVisible (view.addFolderButton);
        view.setBounds (0, 0, 600, 400);
        view.addChangeListener (&changes);
    }

    // The listener comes off before the view goes, and the thread stops in the body, before any
    // member is destroyed. The view is declared last, so it is destroyed first.
    ~RyxOscTreeBrowserTest() override
    {
        view.removeChangeListener (&changes);
        thread.stopThread (2000);
    }

    juce::StringArray columnFolders() const
    {
        juce::StringArray names;
        for (auto* column : view.columns)
            names.add (column->getFolder().getFileName());
        return names;
    }

    /** The selected entry of the deepest column once its listing arrived. */
    juce::String deepestSelection()
    {
        // Returns an empty name when no column is open. Otherwise it waits for the deepest
        // column's listing to select something, and returns empty if nothing is selected by then.
        auto* last = view.columns.getLast();
        if (last == nullptr)
            return {};
        runMessageLoopUntil ([&] { return last->list.getNumSelectedFiles() > 0; });
        return last->list.getNumSelectedFiles() > 0 ? last->list.getSelectedFile (0).getFileName()
                                                    : juce::String();
    }

    struct Counter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    } changes;

    TempDataRoots roots;
    juce::TimeSliceThread thread{"OscTablesBrowser"};
    SimpleFileFilter filter{"waveTreePresetFilter", ".wav;.aif;.wave;.aiff", true};
    RyxOscTreeBrowser view{&filter, thread};
};
} // namespace

TEST_F (RyxOscTreeBrowserTest, GeometryAt600By400)
{
    // The left strip sits at x 10 and is 84 wide. The root list is 66 high, three rows of 22; the
    // button sits at 88, and the user list runs from 110 down to 346.
    EXPECT_EQ (view.rootFolders.getBounds(), juce::Rectangle<int> (10, 0, 84, 66));
    EXPECT_EQ (view.addFolderButton.getBounds(), juce::Rectangle<int> (10, 88, 84, 22));
    EXPECT_EQ (view.userFolders.getBounds(), juce::Rectangle<int> (10, 110, 84, 236));
    EXPECT_EQ (view.rootFolders.getRowHeight(), 22);

    const auto deep = BrowserTree::mainOsc().getChildFile ("Empty/Sub/Deep");
    for (int i = 0; i < 5; ++i)
        deep.getChildFile ("L" + juce::String (i) + "/x.wav").create();
    // selectFile of the folder L0 itself returns false.
    EXPECT_FALSE (view.selectFile (deep.getChildFile ("L0")));
    view.selectFile (deep.getChildFile ("L0/x.wav"));
    // Main Osc, Empty, Sub, Deep and L0 give five columns.
    ASSERT_EQ (view.columns.size(), 5);
    // An empty file deselects but keeps the five columns open for the layout check.
    view.selectFile (juce::File());
    // Columns after the left strip: 84 ×4 from x 110, then what is left, then nothing.
    const int widths[] = {84, 84, 84, 84, 74};
    // Columns sit in slots of 100 from x 110, 84 wide with a gap of 16. The fifth, at 510, has 600
    // − 510 = 90 left, less 16, so it is 74 wide; the height is 346.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (view.columns[i]->getBounds(), juce::Rectangle<int> (110 + 100 * i, 0, widths[i], 346));
    EXPECT_EQ (view.columns[4]->getBounds(), juce::Rectangle<int> (510, 0, 74, 346));
}

TEST_F (RyxOscTreeBrowserTest, AColumnBeyondTheWidthGetsNoWidth)
{
    // Main Osc plus A to F give seven columns. Only five slots fit in 600, since a sixth would
    // start at 610, so the sixth and seventh columns are 0 wide.
    const auto deep = BrowserTree::mainOsc().getChildFile ("A/B/C/D/E/F");
    BrowserTree::touch (deep.getChildFile ("x.wav"));
    EXPECT_TRUE (view.selectFile (deep.getChildFile ("x.wav")));
    ASSERT_EQ (view.columns.size(), 7);
    EXPECT_EQ (view.columns[5]->getWidth(), 0);
    EXPECT_EQ (view.columns[6]->getWidth(), 0);
}

TEST_F (RyxOscTreeBrowserTest, SelectFileCases)
{
    const auto saw = BrowserTree::mainOsc().getChildFile ("Analog/Saw.wav");
    // Factory: the root row, one column per level, the file selected, nothing reported.
    EXPECT_TRUE (view.selectFile (saw));
    // The file lies under the first root, so row 0 is chosen, one column opens per level from Main
    // Osc down to Analog, and Saw.wav is selected in the last.
    EXPECT_EQ (view.rootFolders.selectedRow, 0);
    EXPECT_EQ (columnFolders(), juce::StringArray ("Main Osc", "Analog"));
    EXPECT_EQ (deepestSelection(), "Saw.wav");
    EXPECT_TRUE (view.selectFile (saw)) << "twice";
    runMessageLoopFor (50);
    EXPECT_EQ (changes.count, 0);

    // Deeper in the open columns: the leading run stays.
    EXPECT_TRUE (view.selectFile (BrowserTree::mainOsc().getChildFile ("Empty/Sub/Deep/X1.wav")));
    // Main Osc, shared with the new path, stays; Analog is replaced by Empty, Sub and Deep.
    EXPECT_EQ (columnFolders(), juce::StringArray ("Main Osc", "Empty", "Sub", "Deep"));
    EXPECT_EQ (deepestSelection(), "X1.wav");

    // Empty: the deepest column deselects, the columns stay.
    EXPECT_TRUE (view.selectFile (juce::File()));
    EXPECT_EQ (view.columns.size(), 4);
    EXPECT_EQ (view.columns.getLast()->list.getNumSelectedFiles(), 0);

    // An added folder not open yet: its row and column only.
    const auto mine = BrowserTree::mainOsc ("User").getChildFile ("Mine");
    // The user list gets Mine and the root list is emptied, so Mine is the only listed folder
    // above U1.wav.
    view.userFolders.setFolders ({mine.getFullPathName()});
    view.rootFolders.setFolders ({});
    EXPECT_FALSE (view.selectFile (mine.getChildFile ("U1.wav")));
    EXPECT_EQ (view.userFolders.selectedRow, 0);
    EXPECT_EQ (columnFolders(), juce::StringArray ("Mine"));
    EXPECT_EQ (view.currentFile, mine.getChildFile ("U1.wav"));
    // Open as the first column, the next call descends and selects.
    view.currentFile = juce::File();
    EXPECT_TRUE (view.selectFile (mine.getChildFile ("U1.wav")));
    EXPECT_EQ (deepestSelection(), "U1.wav");

    // Under no listed folder: all closed, both lists deselected.
    EXPECT_FALSE (view.selectFile (BrowserTree::samplerOsc().getChildFile ("Single/S1.wav")));
    EXPECT_TRUE (view.columns.isEmpty());
    EXPECT_EQ (view.userFolders.selectedRow, -1);
}

TEST_F (RyxOscTreeBrowserTest, ChoosingFoldersAndFilesOpensColumnsAndReportsNewFilesOnce)
{
    // Choosing root row 0 opens the first column on the message loop.
    view.rootFolders.selectRow (0);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return view.columns.size() == 1; }));
    auto* first = view.columns[0];
    ASSERT_TRUE (BrowserTree::listed (*first, 5)); // 3D, Analog, Digital, Empty, RYX Legacy
    // Choosing a folder in a column opens the next column for it.
    first->list.setSelectedFile (BrowserTree::mainOsc().getChildFile ("Analog"));
    ASSERT_TRUE (runMessageLoopUntil ([&] { return view.columns.size() == 2; }));

    // A folder with an "HD" entry lists its tables only.
    auto* analog = view.columns[1];
    ASSERT_TRUE (BrowserTree::listed (*analog, 3));
    const auto saw = BrowserTree::mainOsc().getChildFile ("Analog/Saw.wav");
    analog->list.setSelectedFile (saw);
    // Choosing a file in a list, unlike selectFile, reports one change and makes the file current.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return changes.count == 1; }));
    EXPECT_EQ (view.currentFile, saw);
    analog->list.setSelectedFile (saw);
    runMessageLoopFor (50);
    EXPECT_EQ (changes.count, 1) << "the current file again";

    // A folder without entries shows "(empty)".
    first->list.setSelectedFile (BrowserTree::mainOsc().getChildFile ("Empty"));
    ASSERT_TRUE (
        runMessageLoopUntil ([&] { return columnFolders() == juce::StringArray ("Main Osc", "Empty"); }));
    ASSERT_TRUE (BrowserTree::listed (*view.columns[1], 1));
    view.columns[1]->list.setSelectedFile (BrowserTree::mainOsc().getChildFile ("Empty/Sub"));
    ASSERT_TRUE (runMessageLoopUntil ([&] { return view.columns.size() == 3; }));
    ASSERT_TRUE (BrowserTree::listed (*view.columns[2], 1));
    // X1.wav is deleted before Deep is opened, so Deep lists nothing and shows its empty label.
    // Sub still lists Deep, so its label stays hidden.
    BrowserTree::mainOsc().getChildFile ("Empty/Sub/Deep/X1.wav").deleteFile();
    view.columns[2]->list.setSelectedFile (BrowserTree::mainOsc().getChildFile ("Empty/Sub/Deep"));
    ASSERT_TRUE (runMessageLoopUntil ([&] { return view.columns.size() == 4; }));
    EXPECT_TRUE (runMessageLoopUntil ([&] { return view.columns[3]->emptyLabel.isVisible(); }));
    EXPECT_FALSE (view.columns[2]->emptyLabel.isVisible());

    // Left arrow: the columns after the one chosen in close, it clears its choice and the one
    // before becomes active.
    EXPECT_TRUE (view.keyPressed (juce::KeyPress (juce::KeyPress::leftKey)));
    EXPECT_EQ (columnFolders(), juce::StringArray ("Main Osc", "Empty", "Sub"));
    EXPECT_EQ (view.columns[2]->selectedFile, juce::File());
    EXPECT_EQ (view.activeColumn, view.columns[1]);
    // Other keys are not handled and return false.
    EXPECT_FALSE (view.keyPressed (juce::KeyPress ('a')));
}

TEST_F (RyxOscTreeBrowserTest, TheDescentEndsWhenNoSubFolderHoldsTheFile)
{
    // A root listed in other letter case holds the file by name, but no folder lies below it.
    view.rootFolders.setFolders ({BrowserTree::mainOsc().getFullPathName().toUpperCase()});
    // The root matches the file's path only in upper case, and no sub-folder matches Analog, so
    // the descent stops after one column.
    EXPECT_FALSE (view.selectFile (BrowserTree::mainOsc().getChildFile ("Analog/Saw.wav")));
    EXPECT_EQ (view.columns.size(), 1);
}

TEST_F (RyxOscTreeBrowserTest, OnlyAddedFolderRowsAskToBeRemoved)
{
    // Root rows show their parent folder's name; rows of added folders do not.
    EXPECT_TRUE (view.rootFolders.showsParentName);
    EXPECT_FALSE (view.userFolders.showsParentName);
    struct Listener : RyxOscTreeBrowser::Listener
    {
        void addFolderRequested (RyxOscTreeBrowser*) override { ++adds; }
        void removeFolderRequested (RyxOscTreeBrowser*, int row) override { removed = row; }
        int adds = 0, removed = -1;
    } listener;
    view.addListener (&listener);
    // The view listens to its own button, so a click reaches the view, which passes one add
    // request to its listeners.
    view.addFolderButton.addListener (&view);
    view.addFolderButton.triggerClick();
    runMessageLoopFor (20);
    // removeFolderRequested is called directly, and row 2 reaches the listener unchanged.
    view.removeFolderRequested (2);
    EXPECT_EQ (listener.adds, 1);
    EXPECT_EQ (listener.removed, 2);
    view.addFolderButton.removeListener (&view);
    view.removeListener (&listener);
}
