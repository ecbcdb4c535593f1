/*
 * Lists one folder's entries on a shared time-slice thread while the message thread reads them.
 * setDirectory and refresh clear the entries under the lock, bump the atomic request counter and
 * register the list as a client. useTimeSlice snapshots the folder and options, walks the folder
 * without the lock, then publishes sorted results and broadcasts a change only if no newer request
 * has come. A walk overtaken by a newer request drops its result and returns 0 to run again at
 * once.
 */
#include "gui/oscillators/FolderContentsList.h"

#include "core/FolderWalk.h"

#include <algorithm>

namespace
{
/** How often an idle listing looks for a new request it may have missed. */
constexpr int idleMs = 100;
} // namespace

FolderContentsList::FolderContentsList (const juce::FileFilter* f, juce::TimeSliceThread& t)
    : filter (f), thread (t)
{
}

FolderContentsList::~FolderContentsList()
{
    ++request; // a walk under way stops at its next entry
    thread.removeTimeSliceClient (this);
}

void FolderContentsList::setDirectory (const juce::File& newFolder, bool includeDirectories,
                                       bool includeFiles)
{
    bool otherFolder = false;
    {
        const juce::ScopedLock sl (lock);
        // A request identical to the current one is ignored, so repeated calls do not restart a
        // walk.
        if (newFolder == folder && includeDirectories == directories && includeFiles == files)
            return;
        otherFolder = newFolder != folder;
        folder = newFolder;
        directories = includeDirectories;
        files = includeFiles;
        entries.clear();
    }
    // Listeners hear of a new folder at once, while its entries are still empty.
    if (otherFolder)
        sendChangeMessage();
    refresh();
}

void FolderContentsList::refresh()
{
    {
        const juce::ScopedLock sl (lock);
        entries.clear();
        ++request;
        // An empty File has nothing to walk: loading stays false and the slices only idle.
        loading = folder != juce::File();
    }
    thread.addTimeSliceClient (this);
}

juce::File FolderContentsList::getDirectory() const
{
    const juce::ScopedLock sl (lock);
    return folder;
}

int FolderContentsList::getNumFiles() const
{
    const juce::ScopedLock sl (lock);
    return (int) entries.size();
}

juce::File FolderContentsList::getFile (int index) const
{
    const juce::ScopedLock sl (lock);
    return juce::isPositiveAndBelow (index, entries.size())
               ? folder.getChildFile (entries[(size_t) index].filename)
               : juce::File();
}

bool FolderContentsList::getFileInfo (int index, FileInfo& result) const
{
    const juce::ScopedLock sl (lock);
    if (!juce::isPositiveAndBelow (index, entries.size()))
        return false;
    result = entries[(size_t) index];
    return true;
}

std::vector<FolderContentsList::FileInfo> FolderContentsList::getEntries (juce::File& folderListed) const
{
    const juce::ScopedLock sl (lock);
    folderListed = folder;
    return entries;
}

int FolderContentsList::useTimeSlice()
{
    // The request is read before the snapshot, so a change made after this point fails the counter
    // checks below.
    const int asked = request.load();
    juce::File folderNow;
    bool withFolders = false, withFiles = false;
    {
        const juce::ScopedLock sl (lock);
        if (!loading)
            return idleMs;
        folderNow = folder;
        withFolders = directories;
        withFiles = files;
    }

    std::vector<FileInfo> found;
    bool overtaken = false;
    FolderWalk::walk (
        folderNow, false, FolderWalk::Find::filesAndFolders, [&] (const FolderWalk::Entry& entry) {
            if (request.load() != asked)
            {
                overtaken = true;
                return false;
            }
            const auto name = entry.file.getFileName();
            if (name.startsWithChar ('.'))
                return true; // hidden, as the framework's listing leaves it out
            const bool wanted =
                entry.isFolder
                    ? withFolders && (filter == nullptr || filter->isDirectorySuitable (entry.file))
                    : withFiles && (filter == nullptr || filter->isFileSuitable (entry.file));
            if (wanted)
                found.push_back ({name, entry.isFolder});
            return true;
        });
    // Returning 0 asks the thread to call again soon, when the newer request is walked.
    if (overtaken)
        return 0;

    // Natural order puts "track2" before "track10"; the stable sort keeps the walk's order among
    // names that compare equal.
    std::stable_sort (found.begin(), found.end(), [] (const FileInfo& a, const FileInfo& b) {
        return a.filename.compareNatural (b.filename) < 0;
    });
    {
        const juce::ScopedLock sl (lock);
        if (request.load() != asked)
            return 0; // listed again meanwhile
        entries = std::move (found);
        loading = false;
    }
    sendChangeMessage();
    return idleMs;
}
