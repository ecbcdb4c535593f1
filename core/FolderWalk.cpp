/*
 * Walks a folder tree without recursion: folders waiting to be read sit in a vector and are taken
 * from its back, each is read with opendir and readdir, and each child is stat'ed through any link
 * so that it counts as a folder or a regular file or is skipped. A set of device and inode pairs
 * keeps a folder from being reported or entered twice. Every new folder gets the next number in
 * the order it is met. find, containsFile and matchesWildcard build on walk with a Wildcard that
 * filters names after walk reports them.
 */
#include "core/FolderWalk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <set>
#include <utility>
#include <vector>

namespace
{
// A folder waiting to be read, with the depth and parent number its children will be reported
// with.
struct Folder
{
    juce::String path;
    int depth; // of its children
    // The folder's own number, given to its children as their parent; -1 for the folder walked.
    int number;
};

/** Closes an open folder however the walk of it ends. */
struct OpenFolder
{
    // opendir gives nullptr for a folder that cannot be opened; the destructor then closes
    // nothing.
    explicit OpenFolder (const juce::String& path) : dir (::opendir (path.toRawUTF8())) {}
    ~OpenFolder()
    {
        if (dir != nullptr)
            ::closedir (dir);
    }
    DIR* const dir;
};

/** The framework's directory wildcard: patterns apart by ';' or ',', letter case as the file
    system's. */
struct Wildcard
{
    explicit Wildcard (const juce::String& wildcard)
    {
        // Splits on ';' or ',' except inside quotes, so "*.wav; *.aif" gives "*.wav" and "*.aif"
        // once trimmed.
        patterns.addTokens (wildcard, ";,", "\"'");
        patterns.trim();
        patterns.removeEmptyStrings();
        // No patterns, or "*" alone, matches every name without calling matchesWildcard.
        matchesAll = patterns.isEmpty() || (patterns.size() == 1 && patterns[0] == "*");
    }

    bool matches (const juce::String& name) const
    {
        if (matchesAll)
            return true;
        for (const auto& pattern : patterns)
            if (name.matchesWildcard (pattern, !juce::File::areFileNamesCaseSensitive()))
                return true;
        return false;
    }

    juce::StringArray patterns;
    bool matchesAll = false;
};

bool isDotOrDotDot (const char* name)
{
    // name[2] is read only when name[1] is '.', so a one-character name is never read past its
    // end; "..x" is not matched.
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}
} // namespace

void FolderWalk::walk (const juce::File& folder, bool recursive, Find what,
                       const std::function<bool (const Entry&)>& visit)
{
    struct stat info = {};
    const auto rootPath = folder.getFullPathName();
    // An empty path, a missing path or a path that is not a folder visits nothing.
    if (rootPath.isEmpty() || ::stat (rootPath.toRawUTF8(), &info) != 0 || !S_ISDIR (info.st_mode))
        return;

    // The root counts as seen, so a link back to it is never entered.
    std::set<std::pair<dev_t, ino_t>> seen{{info.st_dev, info.st_ino}};
    std::vector<Folder> waiting{{rootPath, 0, -1}};
    const auto wantsFiles = what != Find::folders, wantsFolders = what != Find::files;
    // numEntered starts at 1 because maxFolders counts the folder walked.
    int numEntries = 0, numEntered = 1, numFolders = 0;

    while (!waiting.empty())
    {
        // Taking from the back reads the folder queued last before older ones.
        const auto current = std::move (waiting.back());
        waiting.pop_back();

        OpenFolder open (current.path);
        // A folder that cannot be opened is skipped; it has already been reported as an entry of
        // its parent.
        if (open.dir == nullptr)
            continue;
        const int fd = ::dirfd (open.dir);
        // Avoids a doubled slash when the path already ends in one, as the root "/" does.
        const auto prefix = current.path.endsWithChar ('/') ? current.path : current.path + "/";

        while (const auto* child = ::readdir (open.dir))
        {
            if (isDotOrDotDot (child->d_name))
                continue;
            // Every child but "." and ".." counts, even one skipped below; past maxEntries the
            // whole walk ends silently.
            if (++numEntries > maxEntries || juce::Thread::currentThreadShouldExit())
                return;

            // Links are followed to what they name: a link to a file is a file, to a folder a folder.
            if (::fstatat (fd, child->d_name, &info, 0) != 0)
                continue;
            const auto isFolder = S_ISDIR (info.st_mode);
            if (!isFolder && !S_ISREG (info.st_mode))
                continue;

            // A folder met before (a link back up, a second link to one library) is not met again.
            if (isFolder && !seen.insert ({info.st_dev, info.st_ino}).second)
                continue;

            // A folder takes its number even when it is not reported or not entered, so numbers
            // follow the order folders are met.
            const Entry entry{juce::File (prefix + juce::String::fromUTF8 (child->d_name)), isFolder,
                              current.depth, current.number, isFolder ? numFolders++ : -1};
            if ((isFolder ? wantsFolders : wantsFiles) && !visit (entry))
                return;

            // Children of the root have depth 0, so a folder is entered only while its children's
            // depth stays within maxDepth; a folder past maxFolders is still reported, just not
            // entered.
            if (isFolder && recursive && current.depth < maxDepth && ++numEntered <= maxFolders)
                waiting.push_back ({entry.file.getFullPathName(), current.depth + 1, entry.number});
        }
    }
}

juce::Array<juce::File> FolderWalk::find (const juce::File& folder, bool recursive, Find what,
                                          const juce::String& wildcard)
{
    // Folders are matched by name too when they are asked for; the default "*" matches everything.
    const Wildcard matcher (wildcard);
    juce::Array<juce::File> found;
    walk (folder, recursive, what, [&] (const Entry& entry) {
        if (matcher.matches (entry.file.getFileName()))
            found.add (entry.file);
        return true;
    });
    return found;
}

bool FolderWalk::containsFile (const juce::File& folder, const juce::String& wildcard)
{
    const Wildcard matcher (wildcard);
    bool found = false;
    walk (folder, true, Find::files, [&] (const Entry& entry) {
        // Returning false at the first match stops the walk, so found stays true.
        found = matcher.matches (entry.file.getFileName());
        return !found;
    });
    return found;
}

bool FolderWalk::matchesWildcard (const juce::String& fileName, const juce::String& wildcard)
{
    return Wildcard (wildcard).matches (fileName);
}
