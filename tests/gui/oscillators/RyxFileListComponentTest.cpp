#include "gui/oscillators/RyxFileListComponent.h"

#include "support/MessageLoop.h"
#include "support/TempDataRoots.h"

#include <gtest/gtest.h>

namespace
{
/** A folder of B.wav and D.wav, listed, with D selected; then A.wav and C.wav arrive and the
    listing is read again, so that B sits under D's old row number. */
class RyxFileListComponentTest : public ::testing::Test, private juce::FileBrowserListener
{
protected:
    RyxFileListComponentTest()
    {
        for (auto* name : {"B.wav", "D.wav"})
            file (name).create();
        thread.startThread (juce::Thread::Priority::low);
        contents.setDirectory (roots.folder(), false, true);
        list.setBounds (0, 0, 200, 200);
        list.addListener (this);
    }

    ~RyxFileListComponentTest() override
    {
        list.removeListener (this);
        thread.stopThread (2000);
    }

    juce::File file (const char* name) const { return roots.folder().getChildFile (name); }

    void selectDAndAddFilesBeforeIt()
    {
        ASSERT_TRUE (runMessageLoopUntil ([&] { return listed (2); }));
        runMessageLoopFor (20); // the list takes in the listing
        list.setSelectedFile (file ("D.wav"));
        ASSERT_EQ (list.getSelectedRow (0), 1);
        for (auto* name : {"A.wav", "C.wav"})
            file (name).create();
        told.clear();
        // Read again off the message thread: the list hears of it only at its next message.
        contents.refresh();
        const auto end = juce::Time::getMillisecondCounter() + 10000;
        while (!listed (4) && juce::Time::getMillisecondCounter() < end)
            juce::Thread::sleep (1);
        ASSERT_TRUE (listed (4));
    }

    bool listed (int count) const { return !contents.isStillLoading() && contents.getNumFiles() == count; }

    juce::String selectedName() const { return list.getSelectedFile (0).getFileName(); }

    TempDataRoots roots;
    juce::TimeSliceThread thread{"listing"};
    juce::WildcardFileFilter filter{"*.wav", {}, "wav"};
    FolderContentsList contents{&filter, thread};
    RyxFileListComponent list{contents};
    juce::StringArray told; // the selected file at each selection message

private:
    void selectionChanged() override { told.add (list.getNumSelectedFiles() > 0 ? selectedName() : "-"); }
    void fileClicked (const juce::File&, const juce::MouseEvent&) override {}
    void fileDoubleClicked (const juce::File&) override {}
    void browserRootChanged (const juce::File&) override {}
};
} // namespace

TEST_F (RyxFileListComponentTest, TheSelectionStaysOnItsFileWhenEntriesArriveBeforeIt)
{
    selectDAndAddFilesBeforeIt();
    runMessageLoopFor (50);
    EXPECT_EQ (selectedName(), "D.wav");
    EXPECT_EQ (list.getSelectedRow (0), 3);
}

TEST_F (RyxFileListComponentTest, ChoosingTheFileNowUnderTheOldRowIsTold)
{
    // The row still looks selected to the list box, but it holds another file now.
    selectDAndAddFilesBeforeIt();
    list.setSelectedFile (file ("B.wav"));
    EXPECT_EQ (selectedName(), "B.wav");
    ASSERT_FALSE (told.isEmpty());
    EXPECT_EQ (told[told.size() - 1], "B.wav");
}
