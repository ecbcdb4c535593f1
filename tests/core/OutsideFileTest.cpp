/*
 * Tests OutsideFile, which reads a file only when it is a regular file within a byte bound. read
 * fails and leaves the data empty when the file is larger than the bound, while readStart returns
 * only the first bytes. Each function refuses devices, FIFOs, folders, missing files and an empty
 * File, as does OutsideFileInputStream::open. Tests that could block run under a HangGuard with a
 * 20-second span.
 */
#include "core/OutsideFile.h"
#include "core/OutsideFileInputStream.h"
#include "tests/support/HangGuard.h"
#include "tests/support/HostileFiles.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{
// A scratch folder created at a temporary file's path and deleted with its contents on
// destruction.
struct Folder
{
    juce::TemporaryFile temp;
    juce::File folder = temp.getFile();
    Folder() { folder.createDirectory(); }
    ~Folder() { folder.deleteRecursively(); }
    juce::File file (const char* name) const { return folder.getChildFile (name); }
};
} // namespace

TEST (OutsideFile, ReadsARegularFileUpToItsBoundAndRefusesOneByteMore)
{
    Folder f;
    const auto file = f.file ("ten.txt");
    ASSERT_TRUE (file.replaceWithText ("0123456789"));

    juce::MemoryBlock data;
    EXPECT_TRUE (OutsideFile::read (file, 10, data));
    EXPECT_EQ (data.toString(), "0123456789");
    // The ten-byte file is one byte over a bound of 9, so read fails and the data is emptied.
    EXPECT_FALSE (OutsideFile::read (file, 9, data));
    EXPECT_EQ (data.getSize(), 0u);

    // readStart succeeds on the larger file and returns only its first 4 bytes.
    EXPECT_TRUE (OutsideFile::readStart (file, 4, data));
    EXPECT_EQ (data.toString(), "0123");

    // A link to a regular file is that file.
    const auto link = f.file ("link.txt");
    // The link is followed: read, the size and isRegularFile all see the ten-byte target.
    ASSERT_TRUE (file.createSymbolicLink (link, true));
    EXPECT_TRUE (OutsideFile::read (link, 100, data));
    EXPECT_EQ (data.getSize(), 10u);
    EXPECT_TRUE (OutsideFile::isRegularFile (link));
}

TEST (OutsideFile, RefusesWhatIsNotARegularFileWithoutBlockingAsAMissingFile)
{
    Folder f;
    ASSERT_TRUE (HostileFiles::linkToDevZero (f.file ("zero.SndPr")));
    ASSERT_TRUE (HostileFiles::fifo (f.file ("pipe.SndPr")));
    ASSERT_TRUE (f.file ("folder.SndPr").createDirectory());
    const juce::File cases[] = {f.file ("zero.SndPr"), f.file ("pipe.SndPr"), f.file ("folder.SndPr"),
                                f.file ("missing.SndPr"), juce::File()};

    // A FIFO or a device may block or never end when read, so the loop runs under the guard.
    const HangGuard guard ("reading a pipe, a device or a folder", std::chrono::seconds (20));
    for (const auto& file : cases)
    {
        SCOPED_TRACE (file.getFullPathName().toStdString());
        juce::MemoryBlock data;
        // The bound is 1 << 20 = 1 MiB, far above any size here, so each refusal comes from the
        // kind of file and not its size.
        EXPECT_FALSE (OutsideFile::read (file, 1 << 20, data));
        EXPECT_FALSE (OutsideFile::readStart (file, 1 << 20, data));
        EXPECT_FALSE (OutsideFile::isRegularFile (file));
        EXPECT_EQ (OutsideFileInputStream::open (file), nullptr);
    }
}

TEST (OutsideFile, ASparseFileOfGigabytesCostsItsBoundOnly)
{
    Folder f;
    const auto file = f.file ("huge.SndPr");
    // The sparse file is 4 << 30 bytes, 4 GiB, with little stored on disk.
    ASSERT_TRUE (HostileFiles::sparse (file, (juce::int64) 4 << 30));

    const HangGuard guard ("reading a sparse file", std::chrono::seconds (20));
    juce::MemoryBlock data;
    // The 4 GiB file exceeds the 1 MiB bound, so read fails and the data stays empty. readStart
    // returns exactly the first 1 MiB.
    EXPECT_FALSE (OutsideFile::read (file, 1 << 20, data));
    EXPECT_EQ (data.getSize(), 0u);
    EXPECT_TRUE (OutsideFile::readStart (file, 1 << 20, data));
    EXPECT_EQ (data.getSize(), (size_t) 1 << 20);
}

TEST (OutsideFile, AThreadAskedToExitStopsReading)
{
    Folder f;
    const auto file = f.file ("big.bin");
    ASSERT_TRUE (HostileFiles::sparse (file, (juce::int64) 64 << 20));

    struct Reader : juce::Thread
    {
        Reader (juce::File fileToRead) : juce::Thread ("reader"), file (std::move (fileToRead)) {}
        void run() override
        {
            // The exit request is already set when the read begins. The 128 MiB bound exceeds the
            // 64 MiB file, so only the request can make the read fail with empty data.
            signalThreadShouldExit(); // as a stop request arriving while it reads
            juce::MemoryBlock data;
            refused = !OutsideFile::read (file, (size_t) 128 << 20, data) && data.getSize() == 0;
        }
        juce::File file;
        std::atomic<bool> refused{false};
    } reader (file);
    reader.startThread();
    // The reader gets 10 seconds to finish.
    ASSERT_TRUE (reader.waitForThreadToExit (10000));
    EXPECT_TRUE (reader.refused);
}

TEST (OutsideFileInputStream, ReadsSeeksAndEndsWhereAFileWasCut)
{
    Folder f;
    const auto file = f.file ("data.bin");
    ASSERT_TRUE (file.replaceWithText ("abcdefgh"));
    auto in = OutsideFileInputStream::open (file);
    ASSERT_NE (in, nullptr);
    EXPECT_EQ (in->getTotalLength(), 8);

    char buffer[16] = {};
    EXPECT_EQ (in->read (buffer, 3), 3);
    EXPECT_EQ (juce::String (buffer, 3), "abc");
    EXPECT_TRUE (in->setPosition (6));
    // From position 6 in eight bytes, only 2 remain, so a 16-byte read returns 2.
    EXPECT_EQ (in->read (buffer, 16), 2);
    EXPECT_TRUE (in->isExhausted());
    EXPECT_EQ (in->read (buffer, 16), 0);

    // Cut while open: the stream ends where the file now ends.
    EXPECT_TRUE (in->setPosition (0));
    // POSIX truncate cuts the file to 2 bytes while the stream is open. Read from 0, the stream
    // then returns those 2 bytes and nothing after.
    ASSERT_EQ (::truncate (file.getFullPathName().toRawUTF8(), 2), 0);
    EXPECT_EQ (in->read (buffer, 16), 2);
    EXPECT_EQ (in->read (buffer, 16), 0);
    EXPECT_TRUE (in->isExhausted());
}
