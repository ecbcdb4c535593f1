/*
 * Exercises FolderWalk::find and FolderWalk::walk on real temporary folders. The cases cover
 * wildcard lists, recursion on or off, folder numbering that lets a caller rebuild the tree, and
 * the leaving out of pipes, devices and broken links. They also cover meeting each real folder
 * once when links loop back, stopping at FolderWalk::maxDepth, and stopping early when the visitor
 * returns false. Results are compared as sorted relative paths, so the order of the walk does not
 * matter.
 */
#include "core/FolderWalk.h"
#include "tests/support/HangGuard.h"
#include "tests/support/HostileFiles.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
// Uses the temporary file's path as a folder. The folder is created in the constructor and deleted
// with its contents in the destructor, and folder relies on temp being declared first.
struct Folder
{
    juce::TemporaryFile temp;
    juce::File folder = temp.getFile();
    Folder() { folder.createDirectory(); }
    ~Folder() { folder.deleteRecursively(); }
};

juce::StringArray relativeNames (const juce::Array<juce::File>& files, const juce::File& root)
{
    juce::StringArray names;
    for (const auto& f : files)
        names.add (f.getRelativePathFrom (root));
    // A case-sensitive sort, so both sides compare equal whatever order the walk reported in.
    names.sort (false);
    return names;
}
} // namespace

TEST (FolderWalk, FindsFilesAndFoldersByWildcardAtEveryDepth)
{
    Folder f;
    const auto root = f.folder;
    // b.WAV is left out of every "*.wav" result and .hidden.wav is kept, so matching follows case
    // as written and dot files are not skipped.
    for (const auto* name : {"a.wav", "b.WAV", "c.txt", "pack/d.wav", "pack/deeper/e.aif", ".hidden.wav"})
        ASSERT_TRUE (root.getChildFile (name).create().wasOk());
    ASSERT_TRUE (root.getChildFile ("empty").createDirectory());

    // Patterns are separated by semicolons, and a file matching either one is reported.
    EXPECT_EQ (relativeNames (FolderWalk::find (root, true, FolderWalk::Find::files, "*.wav;*.aif"), root),
               juce::StringArray ({".hidden.wav", "a.wav", "pack/d.wav", "pack/deeper/e.aif"}));
    // With recursion off, pack/d.wav is not reached.
    EXPECT_EQ (relativeNames (FolderWalk::find (root, false, FolderWalk::Find::files, "*.wav"), root),
               juce::StringArray ({".hidden.wav", "a.wav"}));
    // The folder list includes "empty", so folders are reported whether or not they hold anything.
    EXPECT_EQ (relativeNames (FolderWalk::find (root, true, FolderWalk::Find::folders), root),
               juce::StringArray ({"empty", "pack", "pack/deeper"}));
    EXPECT_TRUE (FolderWalk::containsFile (root.getChildFile ("pack"), "*.aif"));
    // The pattern "*" still finds nothing in a folder with no files.
    EXPECT_FALSE (FolderWalk::containsFile (root.getChildFile ("empty"), "*"));
}

TEST (FolderWalk, EachEntryKnowsItsFolderByNumber)
{
    // Callers build a tree by the numbers alone: each folder's number is its place among the
    // folders reported, and every entry's parent is its own folder's number (-1: the one walked).
    Folder f;
    const auto root = f.folder;
    for (const auto* name : {"a.wav", "x/b.wav", "x/y/c.wav", "x/y/z/d.wav", "w/e.wav"})
        ASSERT_TRUE (root.getChildFile (name).create().wasOk());
    ASSERT_TRUE (HostileFiles::linksBackUp (root.getChildFile ("x/y")));

    std::vector<juce::File> folders;
    int numEntries = 0;
    FolderWalk::walk (root, true, FolderWalk::Find::filesAndFolders, [&] (const FolderWalk::Entry& e) {
        ++numEntries;
        const auto expectedParent = e.file.getParentDirectory();
        // A parent of -1 stands for the walked root. Any other parent indexes folders, which only
        // works because a folder is reported before anything inside it.
        EXPECT_EQ (e.parent < 0 ? root : folders[(size_t) e.parent], expectedParent)
            << e.file.getFullPathName();
        if (e.isFolder)
        {
            EXPECT_EQ (e.number, (int) folders.size());
            folders.push_back (e.file);
        }
        else
        {
            // Files carry no folder number.
            EXPECT_EQ (e.number, -1);
        }
        return true;
    });
    EXPECT_EQ (folders.size(), 4u); // x, y, z and w: the links back up lead to folders met already
    // 5 files and 4 folders make 9, so the links made at x/y add no entries of their own.
    EXPECT_EQ (numEntries, 9);
}

TEST (FolderWalk, LeavesOutPipesDevicesAndBrokenLinks)
{
    Folder f;
    const auto root = f.folder;
    ASSERT_TRUE (root.getChildFile ("real.wav").create().wasOk());
    ASSERT_TRUE (HostileFiles::linkToDevZero (root.getChildFile ("zero.wav")));
    ASSERT_TRUE (HostileFiles::fifo (root.getChildFile ("pipe.wav")));
    // Called on the target, so broken.wav points at the missing "nowhere" and link.wav points at
    // real.wav.
    ASSERT_TRUE (root.getChildFile ("nowhere").createSymbolicLink (root.getChildFile ("broken.wav"), true));
    ASSERT_TRUE (root.getChildFile ("real.wav").createSymbolicLink (root.getChildFile ("link.wav"), true));

    // A link to a regular file counts as a file. The device link, the pipe and the broken link are
    // all dropped.
    EXPECT_EQ (relativeNames (FolderWalk::find (root, true, FolderWalk::Find::filesAndFolders), root),
               juce::StringArray ({"link.wav", "real.wav"}));
}

TEST (FolderWalk, MeetsEachRealFolderOnceThroughLinksThatLeadBackUp)
{
    Folder f;
    const auto root = f.folder;
    const auto pack = root.getChildFile ("User/Main Osc/pack");
    ASSERT_TRUE (HostileFiles::linksBackUp (pack));
    ASSERT_TRUE (pack.getChildFile ("t.wav").create().wasOk());
    // A second link to one library, from elsewhere in the walk.
    ASSERT_TRUE (pack.createSymbolicLink (root.getChildFile ("again"), true));

    const HangGuard guard ("walking folders that link back up", std::chrono::seconds (20));
    std::map<juce::String, int> folders;
    int files = 0;
    FolderWalk::walk (root, true, FolderWalk::Find::filesAndFolders, [&] (const FolderWalk::Entry& e) {
        if (e.isFolder)
            ++folders[e.file.getFileName()];
        else
            ++files;
        return true;
    });
    EXPECT_EQ (files, 1);
    // files being 1 also shows that t.wav is not reported a second time through "again".
    EXPECT_EQ (folders.size(), 3u) << "User, Main Osc and pack, each by the way met first";
    for (const auto& [name, count] : folders)
        EXPECT_EQ (count, 1) << name;
}

TEST (FolderWalk, ADeepChainIsWalkedToItsBoundQuickly)
{
    Folder f;
    const auto deepest = HostileFiles::deepChain (f.folder, 1000);
    ASSERT_NE (deepest, juce::File());
    ASSERT_TRUE (deepest.getChildFile ("far.wav").create().wasOk());
    // near.wav sits one level down and must be found, while far.wav lies past the depth bound and
    // must not.
    ASSERT_TRUE (f.folder.getChildFile ("d/near.wav").create().wasOk());

    const HangGuard guard ("walking 1000 nested folders", std::chrono::seconds (20));
    int deepestSeen = -1;
    const auto files = FolderWalk::find (f.folder, true, FolderWalk::Find::files);
    FolderWalk::walk (f.folder, true, FolderWalk::Find::folders, [&] (const FolderWalk::Entry& e) {
        deepestSeen = juce::jmax (deepestSeen, e.depth);
        return true;
    });
    // The walk reaches exactly maxDepth and goes no deeper, rather than failing on the long chain.
    EXPECT_EQ (deepestSeen, FolderWalk::maxDepth);
    EXPECT_EQ (relativeNames (files, f.folder), juce::StringArray ({"d/near.wav"}));
}

TEST (FolderWalk, StopsWhenTheVisitorSaysSo)
{
    Folder f;
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE (f.folder.getChildFile (juce::String (i) + ".wav").create().wasOk());
    int seen = 0;
    FolderWalk::walk (f.folder, true, FolderWalk::Find::files,
                      [&] (const FolderWalk::Entry&) { return ++seen < 3; });
    EXPECT_EQ (seen, 3);
}
