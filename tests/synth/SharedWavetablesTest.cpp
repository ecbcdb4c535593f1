/*
 * Tests a cache that hands out wavetables and sampler tables by file path, shared by every live
 * SharedWavetables::User. The fixture writes three sine files into temporary data roots. Each test
 * asks for tables, waits for their loading threads to finish, then drops references and runs the
 * message loop so the cache can remove what nobody else holds. The tests cover that the key is the
 * path alone, purging, that samples are shared only once loaded, the cache's lifetime following
 * its last user, and closing while a table still builds.
 */
#include "synth/SharedWavetables.h"
#include "TableTestSupport.h"
#include "support/MessageLoop.h"
#include "support/TempDataRoots.h"

#include <gtest/gtest.h>

namespace
{
struct SharedWavetablesTest : ::testing::Test
{
    void SetUp() override
    {
        // A file that fails to write stops the test here, before any cache request is made.
        ASSERT_TRUE (TableTest::writeSine (tableFile, 2048, 2048));
        ASSERT_TRUE (TableTest::writeSine (otherFile, 4096, 2048));
        ASSERT_TRUE (TableTest::writeSine (sampleFile, 1000, 100));
    }

    TempDataRoots roots;
    juce::File tableFile = roots.folder().getChildFile ("3D/table.wav");
    juce::File otherFile = roots.folder().getChildFile ("other.wav");
    juce::File sampleFile = roots.folder().getChildFile ("Piano_C3.wav");
};
} // namespace

TEST_F (SharedWavetablesTest, OnePathGivesOneObjectWhateverItsThreeDFlag)
{
    SharedWavetables::User cache;
    const auto a = cache->getWavetable (tableFile.getFullPathName(), true);
    const auto b = cache->getWavetable (tableFile.getFullPathName(), false);
    const auto c = cache->getWavetable (otherFile.getFullPathName(), false);

    // The path alone is the key: the second request, though it passes false, returns the object
    // the first request made.
    EXPECT_EQ (a, b);
    EXPECT_TRUE (b->is3D()) << "the first request decides";
    EXPECT_NE (a, c);
    EXPECT_EQ (cache->getNumWavetables(), 2);

    // Tables load on their own thread, so the frame count is read only after that thread has
    // exited.
    ASSERT_TRUE (a->waitForThreadToExit (TableTest::loadTimeoutMs));
    EXPECT_EQ (a->getNumFrames(), 1);
}

TEST_F (SharedWavetablesTest, PurgeDropsOnlyTablesNobodyElseHolds)
{
    SharedWavetables::User cache;
    auto kept = cache->getWavetable (tableFile.getFullPathName(), false);
    auto dropped = cache->getWavetable (otherFile.getFullPathName(), false);
    auto sample = cache->getSamplerTable (sampleFile.getFullPathName());
    ASSERT_TRUE (dropped->waitForThreadToExit (TableTest::loadTimeoutMs));
    ASSERT_TRUE (sample->waitForThreadToExit (TableTest::loadTimeoutMs));

    // Clearing the test's pointers leaves the cache as the only holder; the counts fall only once
    // the message loop has run, not at once.
    dropped = nullptr;
    sample = nullptr;
    EXPECT_TRUE (
        runMessageLoopUntil ([&] { return cache->getNumWavetables() == 1 && cache->getNumSamples() == 0; }));

    // Three purge intervals later the held table is still there; its count of 2 is the test's
    // pointer plus the cache's own.
    runMessageLoopFor (3 * SharedWavetables::purgeIntervalMs);
    EXPECT_EQ (cache->getNumWavetables(), 1);
    EXPECT_EQ (kept->getReferenceCount(), 2) << "held here and by the cache";

    // Asked again after the purge, the file is read again into a new object.
    const auto again = cache->getWavetable (otherFile.getFullPathName(), false);
    EXPECT_EQ (cache->getNumWavetables(), 2);
    ASSERT_TRUE (again->waitForThreadToExit (TableTest::loadTimeoutMs));
    EXPECT_EQ (again->getNumFrames(), 1);
}

TEST_F (SharedWavetablesTest, SamplesAreSharedOnlyOnceLoaded)
{
    SharedWavetables::User cache;
    const auto first = cache->getSamplerTable (sampleFile.getFullPathName());
    ASSERT_TRUE (first->waitForThreadToExit (TableTest::loadTimeoutMs));
    // Once the first load has finished, the same path gives back the same object.
    EXPECT_EQ (cache->getSamplerTable (sampleFile.getFullPathName()), first);

    // A file that cannot be read is tried again on every request.
    const auto missing = roots.folder().getChildFile ("missing_C3.wav").getFullPathName();
    const auto m1 = cache->getSamplerTable (missing);
    ASSERT_TRUE (m1->waitForThreadToExit (TableTest::loadTimeoutMs));
    const auto m2 = cache->getSamplerTable (missing);
    // A failed load is not shared, so each request makes a new object; the count of 3 is the good
    // sample plus both attempts at the missing file.
    EXPECT_NE (m1, m2);
    EXPECT_EQ (cache->getNumSamples(), 3);
    // The second attempt's thread is also left to finish before the test returns.
    ASSERT_TRUE (m2->waitForThreadToExit (TableTest::loadTimeoutMs));
}

TEST_F (SharedWavetablesTest, UsersShareOneCacheThatGoesWithTheLast)
{
    RyxWavetable::Ptr table;
    RyxSamplerTable::Ptr sample;
    {
        SharedWavetables::User first;
        {
            SharedWavetables::User second;
            // Both users reach one cache object.
            EXPECT_EQ (&first.get(), &second.get());
            table = second->getWavetable (tableFile.getFullPathName(), false);
            sample = second->getSamplerTable (sampleFile.getFullPathName());
        }
        // The inner user has gone, but the outer one still keeps the cache, so the cache's
        // reference remains.
        EXPECT_EQ (table->getReferenceCount(), 2) << "the cache outlives its first user";
        EXPECT_EQ (first->getNumWavetables(), 1);
    }
    // The last user going released the cache and every reference it held, so only the test's
    // pointers are left.
    EXPECT_EQ (table->getReferenceCount(), 1) << "the last user took the cache and its references";
    EXPECT_EQ (sample->getReferenceCount(), 1);

    SharedWavetables::User fresh;
    // A user made afterwards starts from an empty cache.
    EXPECT_EQ (fresh->getNumWavetables(), 0);
}

TEST_F (SharedWavetablesTest, ClosingWhileATableBuildsStopsIt)
{
    const auto big = roots.folder().getChildFile ("3D/big.wav");
    // 256 cycles of 2048 frames make a 3D table large enough that its build is still running when
    // the user below goes out of scope.
    ASSERT_TRUE (TableTest::writeAudio (
        big, 256 * 2048, 1, [] (int, int i) { return (float) ((i % 2048) / 1024.0 - 1.0); }, 16));
    {
        SharedWavetables::User cache;
        // The returned pointer is discarded, so only the cache holds the table while it builds.
        cache->getWavetable (big.getFullPathName(), true);
    }
    SharedWavetables::User fresh;
    // The fresh cache starts empty: closing the old one did not leave the building table behind.
    EXPECT_EQ (fresh->getNumWavetables(), 0);
}
