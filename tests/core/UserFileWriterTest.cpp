/*
 * Tests UserFileWriter against real files in a temporary folder. Writes make any missing folders,
 * replace the whole file, keep its permission bits, and copy sources of any size in pieces. A
 * failure comes back as a result that tests false and carries a Failure code, a describe() text
 * that starts with the target path and a line break, and a non-empty reason. After a failure the
 * earlier file is intact and no extra file is left in the folder. The hostile cases come from
 * helpers: a fifo as source, a read-only folder, a full disk, and a source stream cut or broken
 * after OutsideFileInputStream opened it.
 */
#include "core/UserFileWriter.h"
#include "core/OutsideFileInputStream.h"
#include "support/HostileFiles.h"
#include "support/WriteFailures.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Turns the temporary path into a folder. The destructor first restores 0755 on it and on every
// subfolder, because POSIX refuses to delete entries in a folder without write permission, which
// some tests remove.
struct Folder
{
    juce::TemporaryFile temp;
    juce::File folder = temp.getFile();
    Folder() { folder.createDirectory(); }
    ~Folder()
    {
        ::chmod (folder.getFullPathName().toRawUTF8(), 0755);
        for (const auto& f : folder.findChildFiles (juce::File::findDirectories, true))
            ::chmod (f.getFullPathName().toRawUTF8(), 0755);
        folder.deleteRecursively();
    }
    juce::File file (const char* name) const { return folder.getChildFile (name); }
};

/** Every file in the folder, hidden ones too: a failed write leaves no temporary file behind. */
juce::StringArray namesIn (const juce::File& folder)
{
    // The first listing skips hidden files and the second matches names starting with a dot, so
    // hidden leftovers are counted too. addIfNotAlreadyThere stops a name being listed twice, and
    // sorting makes comparisons independent of directory order.
    juce::StringArray names;
    for (const auto& f :
         folder.findChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, false))
        names.add (f.getFileName());
    for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false, ".*"))
        names.addIfNotAlreadyThere (f.getFileName());
    names.sort (false);
    return names;
}

int modeOf (const juce::File& file)
{
    struct stat info = {};
    // Masking with 07777 keeps the permission bits along with the setuid, setgid and sticky bits,
    // and drops the file-type bits; -1 means stat failed.
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 07777) : -1;
}
} // namespace

TEST (UserFileWriter, WritesWholeReplacesAndKeepsTheFilesPermissions)
{
    Folder f;
    const auto target = f.file ("deep/er/Pad v1.2.SndPr"); // missing folders are made
    const auto first = UserFileWriter::writeText (target, "first");
    ASSERT_TRUE (first) << first.describe();
    EXPECT_EQ (target.loadFileAsString(), "first");

    // The mode is narrowed to 0600 after the first write, so the replacing writeXml below must
    // carry it over rather than create the file afresh with default bits.
    ASSERT_EQ (::chmod (target.getFullPathName().toRawUTF8(), 0600), 0);
    juce::XmlElement xml ("RYX2");
    xml.setAttribute ("name", "Pad");
    ASSERT_TRUE (UserFileWriter::writeXml (target, xml));
    // The framework's own writer's bytes, exactly.
    juce::MemoryOutputStream expected;
    xml.writeTo (expected, {});
    EXPECT_EQ (target.loadFileAsString(), expected.toString());
    EXPECT_EQ (modeOf (target), 0600);
    // Only the target is left in its folder, so whatever the writer used on the way has gone.
    EXPECT_EQ (namesIn (target.getParentDirectory()), juce::StringArray ({"Pad v1.2.SndPr"}));

    // A copy streams any size through, and the copy's source must be a regular file.
    juce::MemoryBlock big (3 * UserFileWriter::copyPieceBytes + 17);
    // Three whole pieces plus 17 bytes make the last piece partial. The i*7 pattern, truncated to
    // char, differs between pieces, so a dropped, repeated or reordered piece fails the
    // comparison.
    for (size_t i = 0; i < big.getSize(); ++i)
        big[i] = (char) (i * 7);
    const auto source = f.file ("sample.wav");
    ASSERT_TRUE (source.replaceWithData (big.getData(), big.getSize()));
    ASSERT_TRUE (UserFileWriter::copy (source, f.file ("User/sample.wav")));
    juce::MemoryBlock copied;
    ASSERT_TRUE (f.file ("User/sample.wav").loadFileAsData (copied));
    EXPECT_EQ (copied, big);

    // A fifo exists but is not a regular file, and a missing file cannot be opened. Both report
    // sourceUnreadable and create no output.
    ASSERT_TRUE (HostileFiles::fifo (f.file ("pipe.wav")));
    for (const auto* name : {"pipe.wav", "missing.wav"})
    {
        const auto r = UserFileWriter::copy (f.file (name), f.file ("User/out.wav"));
        EXPECT_EQ (r.failure, UserFileWriter::Failure::sourceUnreadable) << name;
        EXPECT_FALSE (f.file ("User/out.wav").exists());
    }
}

TEST (UserFileWriter, AFailedWriteSaysWhyAndLeavesTheEarlierFileAndNoTemporaryFile)
{
    Folder f;
    // clang-format off
    struct Case { const char* what; const char* target; UserFileWriter::Failure failure; };
    const Case cases[] = {
        {"a folder in the way",          "Presets/Pad.SndPr",        UserFileWriter::Failure::folderInTheWay},
        {"a file where a folder goes",   "Presets/file/x.SndPr", UserFileWriter::Failure::fileInTheWay},
        {"a name past the system's",     nullptr,                    UserFileWriter::Failure::nameTooLong},
    };
    // clang-format on
    ASSERT_TRUE (f.file ("Presets/Pad.SndPr").createDirectory());
    // Writing into the Pad.SndPr folder and then moving that file to Presets/file leaves a plain
    // file where the second case needs a folder, and leaves Pad.SndPr an empty folder in the way
    // of the first case.
    ASSERT_TRUE (UserFileWriter::writeText (f.file ("Presets/Pad.SndPr/x"), "kept"));
    ASSERT_TRUE (f.file ("Presets/Pad.SndPr/x").moveFileTo (f.file ("Presets/file")));
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // 300 characters is longer than the 255-byte name limit of common Linux file systems.
        const auto target = c.target != nullptr
                                ? f.file (c.target)
                                : f.file ("Presets").getChildFile (juce::String::repeatedString ("n", 300));
        // Listed before each write, so the comparison afterwards shows the failed write added
        // nothing.
        const auto before = namesIn (f.file ("Presets"));
        const auto r = UserFileWriter::writeText (target, "new");
        EXPECT_FALSE (r);
        EXPECT_EQ (r.failure, c.failure);
        EXPECT_TRUE (r.describe().startsWith (target.getFullPathName() + "\n"));
        EXPECT_TRUE (r.reason().isNotEmpty());
        EXPECT_EQ (namesIn (f.file ("Presets")), before);
    }
}

TEST (UserFileWriter, AFullDiskAndAFolderWithoutWritePermissionKeepTheEarlierFile)
{
    Folder f;
    const auto readOnly = f.file ("read-only");
    ASSERT_TRUE (UserFileWriter::writeText (readOnly.getChildFile ("Pad.SndPr"), "earlier"));
    // Inside this scope, replacing a file in the read-only folder and creating a new subfolder in
    // it must both report noPermission.
    ASSERT_TRUE (WriteFailures::makeReadOnly (readOnly));
    {
        const WriteFailures::UnprivilegedAccess normalUser;
        const auto r = UserFileWriter::writeText (readOnly.getChildFile ("Pad.SndPr"), "later");
        EXPECT_EQ (r.failure, UserFileWriter::Failure::noPermission) << r.describe();
        EXPECT_EQ (UserFileWriter::writeText (readOnly.getChildFile ("new/Pad.SndPr"), "x").failure,
                   UserFileWriter::Failure::noPermission);
    }
    EXPECT_EQ (readOnly.getChildFile ("Pad.SndPr").loadFileAsString(), "earlier");
    EXPECT_EQ (namesIn (readOnly), juce::StringArray ({"Pad.SndPr"}));

    const auto full = f.file ("full");
    WriteFailures::FullFolder disk (full);
    // The full-disk setup is not available everywhere, so the rest of the test is skipped with the
    // helper's reason.
    if (!disk.isReady())
        GTEST_SKIP() << disk.why();
    disk.makeRoom();
    const auto preset = full.getChildFile ("Pad.SndPr");
    ASSERT_TRUE (UserFileWriter::writeText (preset, "earlier"));
    disk.fill();
    // 5000 characters do not fit once the disk is filled. The earlier text must survive, and only
    // it and the helper's filler remain.
    const auto r = UserFileWriter::writeText (preset, juce::String::repeatedString ("later", 1000));
    EXPECT_EQ (r.failure, UserFileWriter::Failure::noSpace) << r.describe();
    EXPECT_EQ (preset.loadFileAsString(), "earlier");
    EXPECT_EQ (namesIn (full), juce::StringArray ({"Pad.SndPr", "filler"}));

    // Once room is made again the same write succeeds, so the failed attempt left nothing in the
    // way.
    disk.makeRoom();
    EXPECT_TRUE (UserFileWriter::writeText (preset, "later"));
    EXPECT_EQ (preset.loadFileAsString(), "later");
}

namespace
{
/** The descriptor this process has open on the file, or -1. */
int descriptorOf (const juce::File& file)
{
    // The path is resolved with realpath because /proc/self/fd links name real paths. Descriptors
    // 0 to 4095 are scanned.
    char real[PATH_MAX] = {};
    if (::realpath (file.getFullPathName().toRawUTF8(), real) == nullptr)
        return -1;
    for (int fd = 0; fd < 4096; ++fd)
    {
        char link[PATH_MAX] = {};
        const auto proc = "/proc/self/fd/" + std::to_string (fd);
        // readlink does not add a terminating zero, so the buffer starts zeroed and one byte is
        // kept back for it.
        const auto n = ::readlink (proc.c_str(), link, sizeof (link) - 1);
        if (n > 0 && std::strcmp (link, real) == 0)
            return fd;
    }
    return -1;
}
} // namespace

TEST (UserFileWriter, ACopyWhoseSourceIsCutOrFailsWhileReadIsNoCopy)
{
    Folder f;
    juce::MemoryBlock sample (3 * UserFileWriter::copyPieceBytes + 17);
    for (size_t i = 0; i < sample.getSize(); ++i)
        sample[i] = (char) (i * 3);
    const auto source = f.file ("sample.wav");
    const auto earlier = f.file ("User/kept.wav"), fresh = f.file ("User/new.wav");
    ASSERT_TRUE (UserFileWriter::writeText (earlier, "earlier"));

    struct Case
    {
        const char* what;
        std::function<void()> damage; // once the source is open
        UserFileWriter::Failure failure;
    };
    // Returns a damage step that truncates the source to the given size after it has been opened.
    const auto cutTo = [&source] (off_t size) {
        return [&source, size] { ASSERT_EQ (::truncate (source.getFullPathName().toRawUTF8(), size), 0); };
    };
    // The second piece starts at copyPieceBytes, so the first cut fails part way through it. A cut
    // of one byte leaves only the final byte missing, so the copy has to notice that it came up
    // short at the very end.
    const Case cases[] = {
        {"cut within its second piece", cutTo (UserFileWriter::copyPieceBytes + 5),
         UserFileWriter::Failure::sourceCut},
        {"cut to nothing", cutTo (0), UserFileWriter::Failure::sourceCut},
        {"cut by one byte", cutTo ((off_t) sample.getSize() - 1), UserFileWriter::Failure::sourceCut},
        // Its reads fail: the descriptor now stands for a file open for writing only.
        {"failing reads",
         [&source] {
             // dup2 puts a write-only /dev/null in place of the stream's descriptor, so later
             // reads on it fail with EBADF.
             const int fd = descriptorOf (source), writeOnly = ::open ("/dev/null", O_WRONLY | O_CLOEXEC);
             ASSERT_GE (fd, 0);
             ASSERT_GE (writeOnly, 0);
             ASSERT_GE (::dup2 (writeOnly, fd), 0);
             ::close (writeOnly);
         },
         UserFileWriter::Failure::sourceUnreadable},
    };
    // Each kind of damage is tried against an existing target and a new one. In both cases the
    // earlier file must be untouched and new.wav must not appear.
    for (const auto& c : cases)
        for (const auto& target : {earlier, fresh})
        {
            SCOPED_TRACE (c.what);
            // The source is rewritten whole and reopened on each pass because the damage step
            // changes it.
            ASSERT_TRUE (source.replaceWithData (sample.getData(), sample.getSize()));
            auto input = OutsideFileInputStream::open (source);
            ASSERT_NE (input, nullptr);
            c.damage();
            const auto r = UserFileWriter::copy (*input, target);
            EXPECT_EQ (r.failure, c.failure) << r.describe();
            EXPECT_TRUE (r.reason().isNotEmpty());
            EXPECT_EQ (earlier.loadFileAsString(), "earlier");
            EXPECT_EQ (namesIn (earlier.getParentDirectory()), juce::StringArray ({"kept.wav"}));
        }

    // Whole, the same source copies; a source that grew since it was opened is copied as it was.
    ASSERT_TRUE (source.replaceWithData (sample.getData(), sample.getSize()));
    auto input = OutsideFileInputStream::open (source);
    ASSERT_NE (input, nullptr);
    // The text is appended after the source was opened, yet the copy matches the original sample,
    // without the five extra bytes.
    ASSERT_TRUE (source.appendText ("grown"));
    ASSERT_TRUE (UserFileWriter::copy (*input, fresh));
    juce::MemoryBlock copied;
    ASSERT_TRUE (fresh.loadFileAsData (copied));
    EXPECT_EQ (copied, sample);
}
