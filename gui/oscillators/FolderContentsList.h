#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <vector>

/** The entries directly inside one folder, as a column of the table browser lists them: through
    the browser's file filter, hidden entries left out, in natural order of their names (letter
    case ignored), as the framework's directory listing gives them. The folder is read on the
    browser's background thread in one walk (plain files and folders only) and sorted once; the
    whole listing then replaces the one before and listeners hear of it. The framework's listing
    sorted every entry again for each one it added, holding the lock the painting waits on: a
    folder of 5,000 tables took over a minute to list and stalled the editor for half a second a
    row. Set and read on the message thread; the walk runs on the given thread, one folder a
    time slice, within the walk's bounds. */
class FolderContentsList : public juce::ChangeBroadcaster, private juce::TimeSliceClient
{
public:
    struct FileInfo
    {
        juce::String filename;
        bool isDirectory = false;
    };

    FolderContentsList (const juce::FileFilter* filter, juce::TimeSliceThread& thread);
    ~FolderContentsList() override;

    /** Lists folder's folders, files or both; the folder listed already, with the same kinds,
        is not listed again. A new folder empties the listing at once. */
    void setDirectory (const juce::File& folder, bool includeDirectories, bool includeFiles);
    /** Lists the folder again, as when the filter changed. */
    void refresh();

    juce::File getDirectory() const;
    /** True from a new listing's start until it is in place. */
    bool isStillLoading() const { return loading.load(); }
    int getNumFiles() const;
    /** The entry's file; none past the end. */
    juce::File getFile (int index) const;
    /** The entry at index; false past the end. */
    bool getFileInfo (int index, FileInfo& result) const;
    /** The whole listing as it is now, with its folder. */
    std::vector<FileInfo> getEntries (juce::File& folderListed) const;

    /** The framework's file-list display base is built over a listing of its own type: this
        one, which is never given a folder and so never lists anything. */
    juce::DirectoryContentsList& getDisplayBaseListing() { return displayBaseListing; }

private:
    int useTimeSlice() override;

    const juce::FileFilter* const filter;
    juce::TimeSliceThread& thread;
    mutable juce::CriticalSection lock;
    juce::File folder;
    bool directories = false, files = false;
    std::vector<FileInfo> entries;
    /** Counts the listings asked for: a walk for an older one is dropped. */
    std::atomic<int> request{0};
    std::atomic<bool> loading{false};
    juce::DirectoryContentsList displayBaseListing{nullptr, thread};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FolderContentsList)
};
