/*
 * Tests the table browser, a row of columns that each list one folder of audio tables on a shared
 * TimeSliceThread, and the search filter that drives those listings. The fixture builds the
 * factory tree, starts the listing thread and sizes the view. show points one column at a folder,
 * waits until its listing holds exactly the given count, then lets the message loop pass that
 * listing to the list. The tests cover listing order and size, and selection within a column,
 * across columns and through selectFile. They also cover a selection asked for while a listing is
 * loading, relisting on new search text, and layout and fonts under RyxLookAndFeel.
 */
#include "gui/oscillators/RyxOscColumnBrowser.h"

#include "BrowserTree.h"
#include "gui/oscillators/SimpleFileFilter.h"
#include "gui/widgets/RyxLookAndFeel.h"
#include "support/HangGuard.h"
#include "support/HostileFiles.h"
#include "support/TempDataRoots.h"

#include <gtest/gtest.h>

namespace
{
class RyxOscColumnBrowserTest : public ::testing::Test
{
protected:
    RyxOscColumnBrowserTest()
    {
        BrowserTree::make();
        thread.startThread (juce::Thread::Priority::low);
        view.setBounds (0, 0, 600, 300);
    }

    // Stops the thread in the destructor body, which runs before any member is destroyed, so no
    // listing job is left running while the view and its columns are torn down.
    ~RyxOscColumnBrowserTest() override { thread.stopThread (2000); }

    /** Points column k at a folder of the factory tables and waits for its listing. */
    void show (int k, const juce::String& folder, int count)
    {
        view.setColumnFolder (k, BrowserTree::mainOsc().getChildFile (folder));
        // The short message loop run after the wait lets the list take in the finished listing
        // before the test reads its rows.
        ASSERT_TRUE (BrowserTree::listed (*view.columns[k], count));
        runMessageLoopFor (20);
    }

    juce::File table (const juce::String& path) const { return BrowserTree::mainOsc().getChildFile (path); }

    // Collects "column:file name" for each column with a selected file, so one comparison checks
    // both which columns hold a selection and what they hold.
    juce::StringArray selectedRows() const
    {
        juce::StringArray rows;
        for (int k = 0; k < view.columns.size(); ++k)
            if (view.columns[k]->list.getNumSelectedFiles() > 0)
                rows.add (juce::String (k) + ":" + view.columns[k]->list.getSelectedFile (0).getFileName());
        return rows;
    }

    // Members are built in this order, so the thread and filter exist before the view that takes
    // them, and the view is destroyed first.
    TempDataRoots roots;
    juce::TimeSliceThread thread{"OscTablesBrowser"};
    SimpleFileFilter filter{"wavePresetFilter", ".wav;.aif;.wave;.aiff", false};
    RyxOscColumnBrowser view{&filter, thread};
};

// Counts change messages from the view, to check that each new choice is reported exactly once.
struct ChangeCounter : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};

// Counts selectionChanged calls from one file list, to check that a selection and a deselection
// are each reported once.
struct SelectionCounter : juce::FileBrowserListener
{
    void selectionChanged() override { ++count; }
    void fileClicked (const juce::File&, const juce::MouseEvent&) override {}
    void fileDoubleClicked (const juce::File&) override {}
    void browserRootChanged (const juce::File&) override {}
    int count = 0;
};
} // namespace

TEST_F (RyxOscColumnBrowserTest, AColumnListsItsTablesByNameWithoutSubFoldersOrOtherFiles)
{
    // A text file in the folder must not be listed, so Analog still counts three tables.
    BrowserTree::touch (table ("Analog/notes.txt"));
    show (0, "Analog", 3);
    auto& list = view.columns[0]->list;
    EXPECT_EQ (list.fileOfRow (0).getFileName(), "Pulse.wav");
    EXPECT_EQ (list.fileOfRow (1).getFileName(), "Saw.wav");
    // Analog lists three tables in rows 0 to 2, so row 3 is past the end.
    EXPECT_EQ (list.fileOfRow (3), juce::File()) << "a row past the end is no file";
}

TEST_F (RyxOscColumnBrowserTest, AFolderOfTwentyThousandTablesIsListedWholeInNaturalOrder)
{
    // The framework's listing sorted every table again for each one it took in: 5,000 took over
    // a minute, and each row painted waited for the sort.
    const int count = 20000;
    // Besides the 20,000 tables, the folder gets a hidden file, a sub-folder, a FIFO and a link to
    // /dev/zero. show waits for exactly count entries, so none of these may be listed.
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE (table ("Huge/Table " + juce::String (i) + ".wav").create());
    ASSERT_TRUE (table ("Huge/.hidden.wav").create());
    ASSERT_TRUE (table ("Huge/Sub").createDirectory());
    ASSERT_TRUE (HostileFiles::fifo (table ("Huge/Pipe.wav")));
    ASSERT_TRUE (HostileFiles::linkToDevZero (table ("Huge/Zero.wav")));

    const HangGuard guard ("listing 20,000 tables", std::chrono::seconds (120));
    show (0, "Huge", count);
    auto& list = view.columns[0]->list;
    EXPECT_EQ (list.fileOfRow (0).getFileName(), "Table 0.wav");
    EXPECT_EQ (list.fileOfRow (2).getFileName(), "Table 2.wav");
    // Row 10 holds Table 10, so numbers in names are ordered by value. Ordered character by
    // character, Table 10 would follow Table 1 at row 2.
    EXPECT_EQ (list.fileOfRow (10).getFileName(), "Table 10.wav");
    EXPECT_EQ (list.fileOfRow (count - 1).getFileName(), "Table 19999.wav");
}

TEST_F (RyxOscColumnBrowserTest, TheFileListSelectsAPathInOtherCaseAndDeselectsOnceWhenTheFolderChanges)
{
    show (0, "Analog", 3);
    auto& list = view.columns[0]->list;
    SelectionCounter selections;
    list.addListener (&selections);

    // The path is given in other letter case, and the list still selects Saw.wav.
    list.setSelectedFile (
        juce::File (table ("analog/SAW.WAV").getFullPathName().replace ("Analog", "ANALOG")));
    EXPECT_EQ (list.getSelectedFile (0).getFileName(), "Saw.wav");
    EXPECT_EQ (selections.count, 1);
    list.setSelectedFile (table ("Analog/Saw.wav"));
    EXPECT_EQ (selections.count, 1) << "the selected file again changes nothing";

    // Showing another folder clears the selection, and the listener hears that deselection once.
    show (0, "Digital", 3);
    EXPECT_EQ (list.getNumSelectedFiles(), 0);
    EXPECT_EQ (selections.count, 2) << "one deselection for the new folder";
    list.setSelectedFile (table ("Analog/Saw.wav"));
    EXPECT_EQ (list.getNumSelectedFiles(), 0) << "a file of another folder selects nothing";
    list.removeListener (&selections);
}

TEST_F (RyxOscColumnBrowserTest, ChoosingInOneColumnDeselectsTheOthersAndReportsOnce)
{
    show (0, "Analog", 3);
    show (2, "Digital", 3);
    ChangeCounter changes;
    view.addChangeListener (&changes);
    // A change message arrives on the message loop, so the loop is run before the test checks
    // currentFile and the count.
    view.columns[0]->list.selectRow (1);
    runMessageLoopFor (30);
    EXPECT_EQ (view.currentFile.getFileName(), "Saw.wav");
    EXPECT_EQ (changes.count, 1);

    view.columns[2]->list.selectRow (0);
    runMessageLoopFor (30);
    EXPECT_EQ (view.currentFile.getFileName(), "D1.wav");
    EXPECT_EQ (changes.count, 2);
    // Choosing in column 2 left column 0 with no selection, so only the new choice remains.
    EXPECT_EQ (selectedRows(), juce::StringArray ("2:D1.wav"));
    EXPECT_EQ (view.activeColumn, view.columns[2]);

    view.columns[2]->list.selectRow (0);
    runMessageLoopFor (30);
    EXPECT_EQ (changes.count, 2) << "the selected row again is no new choice";
    view.removeChangeListener (&changes);
}

TEST_F (RyxOscColumnBrowserTest, SelectFileCases)
{
    show (0, "Analog", 3);
    show (1, "Digital", 3);
    show (3, "Digital", 3);
    show (4, "Empty", 0);

    // The call finds the column that shows Analog and selects Square.wav there. It also keeps the
    // file as requestedFile.
    ASSERT_TRUE (view.selectFile (table ("Analog/Square.wav"), true));
    EXPECT_EQ (selectedRows(), juce::StringArray ("0:Square.wav"));
    EXPECT_EQ (view.requestedFile, table ("Analog/Square.wav"));

    // The current file again: true, nothing changes even without a selected row.
    view.columns[0]->list.deselectAllFiles();
    EXPECT_TRUE (view.selectFile (table ("Analog/Square.wav"), true));
    EXPECT_TRUE (selectedRows().isEmpty());

    // A folder shown in two columns: the leftmost unless the active column shows it.
    EXPECT_TRUE (view.selectFile (table ("Digital/D2.wav"), true));
    EXPECT_EQ (selectedRows(), juce::StringArray ("1:D2.wav"));
    // This makes column 3 the active column. Its folder matches column 1's, so the next selectFile
    // goes to column 3 rather than the leftmost one.
    view.columns[3]->list.selectRow (2);
    runMessageLoopFor (30);
    EXPECT_TRUE (view.selectFile (table ("Digital/D1.wav"), true));
    EXPECT_EQ (selectedRows(), juce::StringArray ("3:D1.wav"));

    // Inside a sub-folder of a column's folder: that column is active, no row selected.
    EXPECT_TRUE (view.selectFile (table ("Empty/Sub/Deep/X1.wav"), true));
    EXPECT_EQ (view.activeColumn, view.columns[4]);
    EXPECT_TRUE (selectedRows().isEmpty());

    // No column holds it: all deselected, the active column stays, current file taken.
    view.selectFile (table ("Digital/D3.wav"), true);
    // Column 1 is active from the D3.wav call just before. A file under User, which no column
    // shows, returns false, deselects every column and leaves column 1 active.
    EXPECT_FALSE (view.selectFile (BrowserTree::mainOsc ("User").getChildFile ("Mine/U1.wav"), true));
    EXPECT_TRUE (selectedRows().isEmpty());
    EXPECT_EQ (view.activeColumn, view.columns[1]);

    EXPECT_FALSE (view.selectFile (juce::File(), true)) << "an empty file";
    EXPECT_EQ (view.currentFile, juce::File());
    // No column holds an empty File, so the first call returns false but still makes it current.
    // The second call matches the current file and returns true.
    EXPECT_TRUE (view.selectFile (juce::File(), true)) << "empty again: already current";
}

TEST_F (RyxOscColumnBrowserTest, AFileAskedForWhileItsFolderIsListedIsSelectedQuietlyOnArrival)
{
    ChangeCounter changes;
    view.addChangeListener (&changes);
    // selectFile is called before column 2's listing has arrived. It still returns true, and the
    // row is selected once the listing comes in, with no change message.
    view.setColumnFolder (2, BrowserTree::mainOsc().getChildFile ("Analog"));
    EXPECT_TRUE (view.selectFile (table ("Analog/Saw.wav"), true));
    ASSERT_TRUE (BrowserTree::listed (view.columns[2]->contents, 3));
    EXPECT_TRUE (runMessageLoopUntil ([&] { return !selectedRows().isEmpty(); }));
    EXPECT_EQ (selectedRows(), juce::StringArray ("2:Saw.wav"));
    runMessageLoopFor (30);
    EXPECT_EQ (changes.count, 0) << "no choice reported";

    // A column set to the current file's folder later selects it as well.
    view.selectFile (table ("Digital/D2.wav"), true);
    // No column showed Digital when D2.wav was chosen, so every column was deselected. Column 5,
    // set to Digital afterwards, selects D2.wav when its listing arrives.
    view.setColumnFolder (5, BrowserTree::mainOsc().getChildFile ("Digital"));
    EXPECT_TRUE (runMessageLoopUntil ([&] { return selectedRows() == juce::StringArray ("5:D2.wav"); }));
    EXPECT_EQ (changes.count, 0);
    view.removeChangeListener (&changes);
}

TEST_F (RyxOscColumnBrowserTest, TheSearchTextListsTheColumnsAgain)
{
    show (0, "Analog", 3);
    // "sQ" matches Square.wav in any letter case, and the filter's change makes the column list
    // its folder again, keeping one entry.
    filter.setSearchText ("sQ");
    EXPECT_TRUE (BrowserTree::listed (view.columns[0]->contents, 1));
    EXPECT_EQ (view.columns[0]->contents.getFile (0).getFileName(), "Square.wav");
    // Empty search text lists all three tables again.
    filter.setSearchText ({});
    EXPECT_TRUE (BrowserTree::listed (view.columns[0]->contents, 3));
}

TEST_F (RyxOscColumnBrowserTest, LayoutAtScaleTwo)
{
    RyxLookAndFeel look;
    look.uiScale = 2.0f;
    view.setLookAndFeel (&look);
    view.setBounds (0, 0, 1200, 600);
    // Margin 20, slots of 200 less a gap of 32, the bottom 108 free, rows 44 high.
    EXPECT_EQ (view.columns[0]->getBounds(), juce::Rectangle<int> (20, 0, 168, 492));
    EXPECT_EQ (view.columns[1]->getBounds(), juce::Rectangle<int> (220, 0, 168, 492));
    // The last slot starts at 20 + 5 × 200 = 1020. It leaves 180 pixels, less the gap of 32, so
    // the width is 148.
    EXPECT_EQ (view.columns[5]->getBounds(), juce::Rectangle<int> (1020, 0, 148, 492)) << "what is left";
    EXPECT_EQ (view.columns[0]->list.getRowHeight(), 44);
    // The look-and-feel is a local, so it is taken off the view before it is destroyed.
    view.setLookAndFeel (nullptr);
}

TEST_F (RyxOscColumnBrowserTest, ItsLabelsTakeTheFileBrowserTitleFont)
{
    RyxLookAndFeel look;
    look.oscSamplerTitleFont = juce::Font (23.0f);
    // Both labels have the same name. Only the one added under the view gets the title font, so
    // the font is chosen by where the label sits.
    juce::Label inside ("plainLabel"), outside ("plainLabel");
    view.addChildComponent (inside);
    EXPECT_FLOAT_EQ (look.getLabelFont (inside).getHeight(), 23.0f);
    EXPECT_FLOAT_EQ (look.getLabelFont (outside).getHeight(), look.labelFont.getHeight());
    view.removeChildComponent (&inside);
}

TEST (SimpleFileFilterTest, MatchesAudioExtensionsAndTheSearchTextInTheNameOnly)
{
    SimpleFileFilter filter{"waveTreePresetFilter", ".wav;.aif;.wave;.aiff", true};
    filter.setSearchText ("pad");
    // "SPADE.aif" and "Lead.PAD.wav" pass, so the text is found anywhere in the file name and in
    // any letter case. "Pads/Lead.wav" fails, so the name of the parent folder is not searched.
    const auto root = juce::File::getSpecialLocation (juce::File::tempDirectory);
    // clang-format off
    const struct { const char* path; bool suitable; } cases[] = {
        {"Pad 1.wav", true}, {"SPADE.aif", true}, {"pad.mp3", false},
        {"Pads/Lead.wav", false}, {"Lead.PAD.wav", true}, {"Keys.WAV", false},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ (filter.isFileSuitable (root.getChildFile (c.path)), c.suitable) << c.path;
    // A folder named Pads is suitable even though its file Lead.wav was not.
    EXPECT_TRUE (filter.isDirectorySuitable (root.getChildFile ("Pads")));

    struct Counter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    } counter;
    filter.addChangeListener (&counter);
    // Setting the same text again sends nothing, and only the change to "lead" counts. The loop
    // run lets that change message arrive.
    filter.setSearchText ("pad");
    filter.setSearchText ("lead");
    runMessageLoopFor (20);
    EXPECT_EQ (counter.count, 1) << "only a real change is told";
    filter.removeChangeListener (&counter);
}
