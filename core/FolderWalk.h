#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <functional>
#include <vector>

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

    /** Each folder the walk meets gets the next number, from 0, whether reported or not: a
        caller keeps what it builds for a folder by that number and finds it again as an entry's
        parent, without comparing paths. With folders asked for, they come in their numbers' order. */
    struct Entry
    {
        juce::File file;
        bool isFolder = false;
        int depth = 0; // 0: a child of the folder walked
        int parent = -1; // the number of the folder it sits in; -1: the folder walked
        int number = -1; // a folder's own number; -1 for a file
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

    /** Keeps the first maxCount of indices in the natural order of their keys (keyOf (index):
        a name, or a path), sorted. They are picked before they are sorted, so a huge folder is
        never sorted whole; keys equal but for letter case keep one order, by their case. */
    template <typename KeyOf>
    static void keepFirstInNaturalOrder (std::vector<int>& indices, size_t maxCount, KeyOf keyOf)
    {
        const auto before = [&keyOf] (int a, int b) {
            const juce::String& x = keyOf (a);
            const juce::String& y = keyOf (b);
            const int natural = x.compareNatural (y, false);
            return natural != 0 ? natural < 0 : x.compare (y) < 0;
        };
        if (indices.size() > maxCount)
        {
            std::nth_element (indices.begin(), indices.begin() + (std::ptrdiff_t) maxCount, indices.end(),
                              before);
            indices.resize (maxCount);
        }
        std::sort (indices.begin(), indices.end(), before);
    }

private:
    FolderWalk() = delete;
};
