/*
 * Tests of RyxWavetable: how a file's length and 3D flag choose the frame length and frame count
 * through layoutFor, how a table loads its file on its own thread, and how listeners learn of the
 * result. Each load test writes a file into a temporary folder, builds a table for its path,
 * starts the table's thread and waits for it to exit before reading frames. Files that cannot be
 * used, including ones whose headers claim more than they hold, pipes and devices, must still end
 * the thread and deliver an empty table to each listener once.
 */
#include "synth/RyxWavetable.h"
#include "TableTestSupport.h"
#include "support/HangGuard.h"
#include "support/HostileFiles.h"
#include "support/TempDataRoots.h"

#include <gtest/gtest.h>

using TableTest::CountingWavetableListener;

namespace
{
// One expected layout: the file length and 3D flag given, and the frame length and frame count
// that should result.
struct Cut
{
    juce::int64 fileLength;
    bool is3D;
    int frameLength, numFrames;
};

// An empty table still returns a frames buffer of one channel and one sample, not a buffer with no
// channels, and reports no loaded path.
void expectEmpty (const RyxWavetable& table)
{
    EXPECT_TRUE (table.isEmpty());
    EXPECT_EQ (table.getFrameLength(), 0);
    EXPECT_EQ (table.getNumFrames(), 0);
    EXPECT_EQ (table.getFrames().getNumChannels(), 1);
    EXPECT_EQ (table.getFrames().getNumSamples(), 1);
    EXPECT_TRUE (table.getLoadedPath().isEmpty());
}
} // namespace

// Single-cycle files give one frame of up to 16384 samples, and longer files are cut into several,
// so 40000 samples give 2 frames of 16384 and the last 7232 are dropped. 3D files are cut into
// frames of 2048, and 2047 samples are too few for one. Odd lengths lose a sample: 2049 gives 2048
// and 3 gives 2. The bounds are 1024 frames in 3D and 128 frames otherwise, and one frame more
// gives an empty layout.
TEST (RyxWavetable, FileLengthsGiveFramesAndFrameSize)
{
    const Cut cuts[] = {
        {2048, false, 2048, 1},
        {2049, false, 2048, 1},
        {600, false, 600, 1},
        {16384, false, 16384, 1},
        {40000, false, 16384, 2},
        {3, false, 2, 1},
        {2, false, 2, 1},
        {1, false, 0, 0},
        {0, false, 0, 0},
        {2047, true, 0, 0},
        {4096, true, 2048, 2},
        {4097, true, 2048, 2},
        {1024 * 2048, true, 2048, 1024},
        {128 * 16384, false, 16384, 128},
        // Past the bound a table is refused rather than taking gigabytes.
        {1025 * 2048, true, 0, 0},
        {129 * 16384, false, 0, 0},
        {21495808, true, 0, 0},
        {(juce::int64) 1 << 40, false, 0, 0},
        {-5, true, 0, 0},
    };

    // Only the arithmetic of layoutFor is checked here; no file is read.
    for (const auto& c : cuts)
    {
        const auto layout = RyxWavetable::layoutFor (c.fileLength, c.is3D);
        EXPECT_EQ (layout.frameLength, c.frameLength) << c.fileLength << (c.is3D ? " 3D" : "");
        EXPECT_EQ (layout.numFrames, c.numFrames) << c.fileLength << (c.is3D ? " 3D" : "");
    }
}

TEST (RyxWavetable, LoadsFilesIntoTheirFrames)
{
    TempDataRoots roots;
    const Cut cuts[] = {{2048, false, 2048, 1},
                        {2049, false, 2048, 1},
                        {40000, false, 16384, 2},
                        {4096, true, 2048, 2},
                        {600, false, 600, 1}};

    for (const auto& c : cuts)
    {
        const auto file = roots.folder().getChildFile ("t" + juce::String (c.fileLength) + ".wav");
        // The file length is the sample count, so each case loads a file of exactly the length its
        // layout case was given.
        ASSERT_TRUE (TableTest::writeSine (file, (int) c.fileLength, 200));
        const auto table = TableTest::loadWavetable (file, c.is3D);

        EXPECT_EQ (table->getFrameLength(), c.frameLength) << c.fileLength;
        EXPECT_EQ (table->getNumFrames(), c.numFrames) << c.fileLength;
        EXPECT_EQ (table->getFrames().getNumChannels(), c.numFrames);
        // Every frame holds numCopies copies of frameLength + 1 samples each, so a 2048-sample
        // frame takes numCopies * 2049 samples of its channel.
        EXPECT_EQ (table->getFrames().getNumSamples(), RyxWavetable::numCopies * (c.frameLength + 1));
        EXPECT_EQ (table->getLoadedPath(), file.getFullPathName());
        // The window has one entry past the frame, and that entry repeats the first.
        EXPECT_EQ (table->getWindow()[c.frameLength], table->getWindow()[0]);
    }
}

TEST (RyxWavetable, UsesOnlyTheFirstChannelAndCutsFramesInOrder)
{
    TempDataRoots roots;
    const auto file = roots.folder().getChildFile ("3D/stereo.wav");
    // Frame f of the left channel is a sine of harmonic f + 1; the right channel is a constant.
    ASSERT_TRUE (TableTest::writeAudio (file, 3 * 2048, 2, [] (int ch, int i) {
        // i / 2048 is the frame index, so frame 0 holds harmonic 1 and frame 2 holds harmonic 3;
        // the right channel is a constant 0.7 throughout.
        return ch == 0
                   ? (float) (0.5 * std::sin (juce::MathConstants<double>::twoPi * (i / 2048 + 1) * i / 2048))
                   : 0.7f;
    }));

    const auto table = TableTest::loadWavetable (file, true);
    ASSERT_EQ (table->getNumFrames(), 3);
    for (int f = 0; f < 3; ++f)
    {
        EXPECT_NEAR (TableTest::harmonicAmplitude (table->getCopy (f, 0), 2048, f + 1), 0.5, 1.0e-3);
        // Harmonic 0 is the constant part: had the right channel's 0.7 been mixed in, it would
        // show here instead of 0.
        EXPECT_NEAR (TableTest::harmonicAmplitude (table->getCopy (f, 0), 2048, 0), 0.0, 1.0e-3);
    }
}

TEST (RyxWavetable, FramesBuiltSideBySideMatchEachFrameBuiltAlone)
{
    // Enough frames for the build to be shared between threads; every frame differs.
    constexpr int numFrames = 64, length = RyxWavetable::frameLength3D;
    TempDataRoots roots;
    const auto file = roots.folder().getChildFile ("3D/many.wav");
    ASSERT_TRUE (TableTest::writeAudio (file, numFrames * length, 1, [] (int, int i) {
        // Harmonics repeat every seven frames, but the 0.01 * frame offset still makes each of the
        // 64 frames different.
        const auto frame = i / length;
        return (float) (0.4 * std::sin (juce::MathConstants<double>::twoPi * (frame % 7 + 1) * i / length) +
                        0.01 * frame);
    }));
    const auto table = TableTest::loadWavetable (file, true);
    ASSERT_EQ (table->getNumFrames(), numFrames);

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    ASSERT_NE (reader, nullptr);
    juce::AudioBuffer<float> source (1, numFrames * length);
    // Reads the left channel only, the same samples the table was cut from.
    ASSERT_TRUE (reader->read (&source, 0, numFrames * length, 0, true, false));

    WavetableFrameBuilder builder;
    std::vector<float> alone ((size_t) (RyxWavetable::numCopies * (length + 1)));
    for (int f = 0; f < numFrames; ++f)
    {
        // Builds frame f by itself with the same builder, so any difference made by building
        // frames at once shows up.
        ASSERT_TRUE (builder.buildCopies (source.getReadPointer (0, f * length), length, alone.data(), {}));
        const auto* built = table->getCopy (f, 0);
        for (size_t i = 0; i < alone.size(); ++i)
            ASSERT_EQ (built[i], alone[i]) << "frame " << f << " value " << i;
    }
}

TEST (RyxWavetable, UnusableFilesGiveAnEmptyTableQuietly)
{
    TempDataRoots roots;
    const auto folder = roots.folder();
    folder.getChildFile ("text.wav").replaceWithText ("not audio at all");
    folder.getChildFile ("song.mp3").replaceWithText ("ID3 and then nothing");
    folder.getChildFile ("empty.wav").create();
    ASSERT_TRUE (TableTest::writeSine (folder.getChildFile ("one.wav"), 1, 2));
    ASSERT_TRUE (TableTest::writeSine (folder.getChildFile ("3D/short.wav"), 2047, 200));
    // Headers that claim far more than the file holds: about 2^31 frames, a 3D table just past
    // the bound, and thousands of channels. None may allocate what it claims or hang the read.
    TableTest::writeLyingWav (folder.getChildFile ("lying.wav"), 0x7ffffff0u / 2);
    // One frame past the 3D bound of 1024 frames of 2048.
    TableTest::writeLyingWav (folder.getChildFile ("3D/lying.wav"), 1025 * 2048);
    TableTest::writeLyingWav (folder.getChildFile ("channels.wav"), 100000, 4000);
    // Within the bound, but with only a header behind the claim: no frames of silence.
    TableTest::writeLyingWav (folder.getChildFile ("short.wav"), 1400000);
    TableTest::writeLyingWav (folder.getChildFile ("3D/claims.wav"), 1000 * 2048);

    const std::pair<const char*, bool> files[] = {
        {"missing.wav", false},  {"text.wav", false},    {"song.mp3", false},     {"empty.wav", false},
        {"one.wav", false},      {"3D/short.wav", true}, {"lying.wav", false},    {"3D/lying.wav", true},
        {"channels.wav", false}, {"short.wav", false},   {"3D/claims.wav", true}, {"", false}};

    for (const auto& [name, is3D] : files)
    {
        SCOPED_TRACE (name);
        CountingWavetableListener listener;
        // An empty name gives a table with no path at all rather than a path into the folder.
        RyxWavetable::Ptr table (new RyxWavetable (
            *name == 0 ? juce::String() : folder.getChildFile (name).getFullPathName(), is3D));
        table->addListenerWhenLoaded (&listener);
        table->startThread();
        // Asserted so that a load that never ends fails this case rather than letting the test go
        // on.
        ASSERT_TRUE (table->waitForThreadToExit (TableTest::loadTimeoutMs));

        expectEmpty (*table);
        EXPECT_EQ (listener.calls, 1) << "an empty table is still delivered";
    }
}

TEST (RyxWavetable, HostileAudioHeadersNeitherHangNorCostWhatTheyClaim)
{
    TempDataRoots roots;
    const auto aiff = roots.folder().getChildFile ("negative.aif");
    const auto flac = roots.folder().getChildFile ("empty.flac");
    TableTest::writeAiff (aiff, 0xffff);
    TableTest::writeEmptyFlac (flac, 1u << 21);

    for (const bool is3D : {false, true})
    {
        SCOPED_TRACE (is3D ? "3D" : "single cycles");
        {
            // The guard fails the test if loading this AIFF takes longer than 15 seconds.
            const HangGuard guard ("a table of an AIFF with sample size -1", std::chrono::seconds (15));
            expectEmpty (*TableTest::loadWavetable (aiff, is3D));
        }
        // The header claims a whole table; the file decodes nothing.
        const auto table = TableTest::loadWavetable (flac, is3D);
        // At most 4096 samples, far below the claimed size, so the table was not sized by the
        // header.
        EXPECT_LE ((juce::int64) table->getNumFrames() * table->getFrameLength(), 4096);
    }
}

TEST (RyxWavetable, ListenersAddedBeforeOrAfterTheLoadAreToldOnce)
{
    TempDataRoots roots;
    const auto file = roots.folder().getChildFile ("a.wav");
    ASSERT_TRUE (TableTest::writeSine (file, 2048, 2048));

    CountingWavetableListener early, late;
    RyxWavetable::Ptr table (new RyxWavetable (file.getFullPathName(), false));
    // The loading thread has not started, so the listener is only stored and hears nothing yet.
    table->addListenerWhenLoaded (&early); // not started yet: the loading thread tells it
    EXPECT_EQ (early.calls, 0);

    table->startThread();
    ASSERT_TRUE (table->waitForThreadToExit (TableTest::loadTimeoutMs));
    EXPECT_EQ (early.calls, 1);
    EXPECT_EQ (early.last, table.get());

    table->addListenerWhenLoaded (&late); // ready: told at once, on this thread
    // Adding the same listener again is not ignored: it is told again.
    table->addListenerWhenLoaded (&early);
    EXPECT_EQ (late.calls, 1);
    EXPECT_EQ (early.calls, 2) << "a listener may hear twice of one table";
}

TEST (RyxWavetable, ListenersMayRemoveThemselvesAndOthersWhileTold)
{
    TempDataRoots roots;
    const auto file = roots.folder().getChildFile ("a.wav");
    ASSERT_TRUE (TableTest::writeSine (file, 2048, 2048));

    RyxWavetable::Ptr table (new RyxWavetable (file.getFullPathName(), false));
    CountingWavetableListener first, second;

    // A listener whose wavetableLoaded runs the given action each time it is told.
    struct Remover : RyxWavetable::Listener
    {
        std::function<void (RyxWavetable*)> action;
        int calls = 0;
        void wavetableLoaded (RyxWavetable* t) override
        {
            ++calls;
            action (t);
        }
    } removeSelfAndSecond;
    // Removes another listener that is still waiting to be told, then removes itself, both during
    // the notification.
    removeSelfAndSecond.action = [&] (RyxWavetable* t) {
        t->removeListener (&second);
        t->removeListener (&removeSelfAndSecond);
    };

    // Told last registered first: the remover runs before second and first.
    table->addListenerWhenLoaded (&first);
    table->addListenerWhenLoaded (&second);
    table->addListenerWhenLoaded (&removeSelfAndSecond);
    table->startThread();
    ASSERT_TRUE (table->waitForThreadToExit (TableTest::loadTimeoutMs));

    EXPECT_EQ (removeSelfAndSecond.calls, 1);
    // Second was removed before its turn came, so it is never told, while first, told after it,
    // still is.
    EXPECT_EQ (second.calls, 0);
    EXPECT_EQ (first.calls, 1);
}

TEST (RyxWavetable, DestroyedWhileBuildingStopsWithoutTellingAnyone)
{
    TempDataRoots roots;
    const auto file = roots.folder().getChildFile ("3D/long.wav");
    ASSERT_TRUE (TableTest::writeAudio (
        file, 1024 * 2048, 1, [] (int, int i) { return (float) ((i % 2048) / 1024.0 - 1.0); }, 16));

    CountingWavetableListener listener;
    {
        RyxWavetable::Ptr table (new RyxWavetable (file.getFullPathName(), true));
        table->addListenerWhenLoaded (&listener);
        table->startThread();
        juce::Thread::sleep (40); // past the read, well inside the 43,000 transforms of the build
    }
    EXPECT_EQ (listener.calls, 0);
}

TEST (RyxWavetable, APipeOrADeviceGivesAnEmptyTableAndItsThreadEndsOnItsOwn)
{
    // A table (or sub wave) named by a pipe held its loading thread in open() for good, and the
    // unload killed it by force; a link to /dev/zero was read without end.
    TempDataRoots roots;
    const auto folder = roots.folder();
    ASSERT_TRUE (HostileFiles::fifo (folder.getChildFile ("pipe.wav")));
    ASSERT_TRUE (HostileFiles::fifo (folder.getChildFile ("3D/pipe.flac")));
    ASSERT_TRUE (HostileFiles::linkToDevZero (folder.getChildFile ("zero.wav")));
    ASSERT_TRUE (HostileFiles::linkToDevZero (folder.getChildFile ("3D/zero.flac")));

    // One guard of 60 seconds covers all four loads together.
    const HangGuard guard ("loading tables from a pipe or a device", std::chrono::seconds (60));
    for (const auto* name : {"pipe.wav", "3D/pipe.flac", "zero.wav", "3D/zero.flac"})
    {
        SCOPED_TRACE (name);
        CountingWavetableListener listener;
        RyxWavetable::Ptr table (new RyxWavetable (folder.getChildFile (name).getFullPathName(),
                                                   juce::String (name).startsWith ("3D")));
        table->addListenerWhenLoaded (&listener);
        table->startThread();
        ASSERT_TRUE (table->waitForThreadToExit (TableTest::loadTimeoutMs));
        expectEmpty (*table);
        EXPECT_EQ (listener.calls, 1);
    }
}
