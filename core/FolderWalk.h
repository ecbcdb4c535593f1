#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** Walks a folder from outside (tables, samples, sub waves, impulses, presets of every kind,
    skins), where users link their libraries in. Each real folder is met once, known by its
    device and inode: a link back up, or a second link to a folder already met, is neither
    reported nor followed. Folders wait on a list of their own, never on the stack, and every count is bounded
    far above any real library. Files are regular files only (a link to one counts): pipes,
    devices, sockets and broken links are left out, for reading one blocks or never ends.

    Entries of one folder come in the order the file system gives them; callers sort. A walk ends
    early when the visitor answers false or the walking thread is asked to exit. */
class FolderWalk
{
public:
    enum class Find
    {
        files,
        folders,
        filesAndFolders
    };

    struct Entry
    {
        juce::File file;
        bool isFolder = false;
        int depth = 0; // 0: a child of the folder walked
    };

    /** Folders below the one walked are entered to this depth at most (a library nests a few). */
    static constexpr int maxDepth = 32;
    /** Folders entered in one walk, the one walked included. */
    static constexpr int maxFolders = 50000;
    /** Entries looked at in one walk, whatever they are: 5 times the largest library we know of
        (200,000 tables in one folder). */
    static constexpr int maxEntries = 1000000;

    /** Calls visit for each entry found of the kind asked for; visit answers false to stop. */
    static void walk (const juce::File& folder, bool recursive, Find what,
                      const std::function<bool (const Entry&)>& visit);

    /** The entries of the kind asked for whose names match the framework's wildcard
        ("*.wav;*.aif", letter case as the file system's). */
    static juce::Array<juce::File> find (const juce::File& folder, bool recursive, Find what,
                                         const juce::String& wildcard = "*");

    /** Whether the folder holds, at any depth, a file whose name matches the wildcard. */
    static bool containsFile (const juce::File& folder, const juce::String& wildcard);

    /** Whether a name matches the framework's wildcard, as find matches it. */
    static bool matchesWildcard (const juce::String& fileName, const juce::String& wildcard);

private:
    FolderWalk() = delete;
};
