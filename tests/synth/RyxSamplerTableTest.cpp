/*
 * Tests how a sampler table is named, loaded and reported. They cover the root note parsed from a
 * file name, audio read into sample and slope buffers with a guard frame, and files that must fail
 * without hanging. Each failing test builds a table on a path, adds a listener, starts the table's
 * thread and checks the result only after that thread exits. Every failure still notifies the
 * listener once and leaves a table of length 0 with no loaded path.
 */
#include "synth/RyxSamplerTable.h"
#include "TableTestSupport.h"
#include "support/HangGuard.h"
#include "support/HostileFiles.h"
#include "support/TempDataRoots.h"

#include <gtest/gtest.h>

TEST (RyxSamplerTable, RootNoteComesFromTheTextAfterTheLastUnderscore)
{
    // C3 maps to 60, so A1 is 45 and D#9 is 135. The note is the text after the last underscore,
    // up to the first dot. Anything else falls back to 60: lower case, flats, a trailing "_soft",
    // notes outside C0 to D#9, a space and the empty name.
    const std::pair<const char*, int> cases[] = {
        {"Piano_C3.wav", 60},
        {"Bass_A1.aif", 45},
        {"Strings_G#2.wav", 56},
        {"Lead_A3.wav", 69},
        {"Low_C0.wav", 24},
        {"High_D#9.wav", 135},
        {"My_Keys_F#4.wav", 78},
        {"Loop_A3.take2.wav", 69},
        {"NoExtension_B2", 59},
        {"A1.wav", 45}, // the whole name when there is no "_"
        {"Pad.wav", 60},
        {"Pad_c3.wav", 60},
        {"Strings_G#2_soft.wav", 60},
        {"Beyond_E9.wav", 60},
        {"Below_C-1.wav", 60},
        {"Flat_Db3.wav", 60},
        {"Spaced_ C3.wav", 60},
        {"", 60},
    };
    for (const auto& [name, note] : cases)
        EXPECT_EQ (RyxSamplerTable::rootNoteFromFileName (name), note) << name;

    // The note names run from C0 (24) through D#9 (135), which is 135 - 24 + 1 = 112 names.
    EXPECT_EQ (RyxSamplerTable::getNoteNames().size(), 112);
}

TEST (RyxSamplerTable, LoadsSamplesSlopesRateAndRootFrequency)
{
    TempDataRoots roots;
    const auto file = roots.folder().getChildFile ("Strings_G#2.wav");
    const float values[] = {0.1f, -0.2f, 0.4f, 0.3f, -0.5f};
    ASSERT_TRUE (TableTest::writeAudio (
        file, 5, 2, [&] (int ch, int i) { return values[i] * (ch == 0 ? 1.0f : -1.0f); }));

    const auto sample = TableTest::loadSample (file);
    EXPECT_EQ (sample->getLoadedPath(), file.getFullPathName());
    EXPECT_EQ (sample->getLength(), 4) << "rounded down to an even length";
    EXPECT_EQ (sample->getNumChannels(), 2);
    EXPECT_EQ (sample->getSampleRate(), 44100.0f);
    EXPECT_EQ (sample->getRootNote(), 56);
    // Note 56 is 13 semitones below A at 69, so 440 × 2^(-13/12) ≈ 207.65 Hz.
    EXPECT_NEAR (sample->getRootFrequency(), 207.65f, 0.01f);

    for (int ch = 0; ch < 2; ++ch)
    {
        const auto* s = sample->getSamples().getReadPointer (ch);
        const auto* d = sample->getSlopes().getReadPointer (ch);
        const auto sign = ch == 0 ? 1.0f : -1.0f;
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR (s[i], sign * values[i], 1.0e-6f);
        // The buffers hold length + 1 frames, and the guard copies frame 0. Each slope is the step
        // to the next frame, so slope 3 is s[0] - s[3].
        EXPECT_EQ (s[4], s[0]) << "the guard repeats the first value";
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR (d[i], s[i + 1] - s[i], 1.0e-6f);
        EXPECT_EQ (d[4], d[0]);
    }
}

TEST (RyxSamplerTable, MonoFillsOneChannelAndWideFilesGiveTheirFirstTwo)
{
    TempDataRoots roots;
    const auto mono = roots.folder().getChildFile ("mono.wav");
    const auto wide = roots.folder().getChildFile ("wide.wav");
    ASSERT_TRUE (TableTest::writeAudio (mono, 8, 1, [] (int, int i) { return 0.1f * (float) (i + 1); }));
    ASSERT_TRUE (TableTest::writeAudio (wide, 8, 4, [] (int ch, int) { return 0.1f * (float) (ch + 1); }));

    const auto m = TableTest::loadSample (mono);
    EXPECT_EQ (m->getNumChannels(), 1);
    EXPECT_NEAR (m->getSamples().getSample (0, 3), 0.4f, 1.0e-6f);
    // A mono table still has a second channel, and that channel stays silent. Nine frames covers
    // the 8 written frames plus the guard.
    EXPECT_EQ (m->getSamples().getMagnitude (1, 0, 9), 0.0f);

    const auto w = TableTest::loadSample (wide);
    EXPECT_EQ (w->getNumChannels(), 2);
    EXPECT_EQ (w->getSamples().getNumChannels(), 2);
    // Each channel is written as 0.1 × (channel + 1). Reading 0.1 and 0.2 shows that channels 0
    // and 1 were kept and channels 2 and 3 dropped.
    EXPECT_NEAR (w->getSamples().getSample (0, 5), 0.1f, 1.0e-6f);
    EXPECT_NEAR (w->getSamples().getSample (1, 5), 0.2f, 1.0e-6f);
}

TEST (RyxSamplerTable, UnusableFilesFailQuietlyAndAreStillDelivered)
{
    TempDataRoots roots;
    const auto folder = roots.folder();
    ASSERT_TRUE (TableTest::writeSine (folder.getChildFile ("one.wav"), 1, 2));
    folder.getChildFile ("text.wav").replaceWithText ("not audio");
    // Far more frames than memory should ever be spent on.
    TableTest::writeLyingWav (folder.getChildFile ("lying.wav"), 0x7ffffff0u / 2);
    // This header claims two frames more than maxLength, so the length bound alone must reject it.
    TableTest::writeLyingWav (folder.getChildFile ("toolong_C3.wav"),
                              (juce::uint32) RyxSamplerTable::maxLength + 2);
    // So many channels that the framework's reader would never finish reading a frame.
    TableTest::writeLyingWav (folder.getChildFile ("channels.wav"), 1000, 4000);
    // Within the length bound, but with only a header behind the claim.
    TableTest::writeLyingWav (folder.getChildFile ("short_C3.wav"), 1000000);

    // "missing.wav" is never written, so this path names no file at all.
    for (auto* name : {"one.wav", "text.wav", "lying.wav", "toolong_C3.wav", "channels.wav", "short_C3.wav",
                       "missing.wav"})
    {
        SCOPED_TRACE (name);
        TableTest::CountingSampleListener listener;
        RyxSamplerTable::Ptr sample (new RyxSamplerTable (folder.getChildFile (name).getFullPathName()));
        sample->addListener (&listener);
        // A table reports loading from construction until its thread finishes, even before
        // startThread is called.
        EXPECT_TRUE (sample->isLoading());
        sample->startThread();
        ASSERT_TRUE (sample->waitForThreadToExit (TableTest::loadTimeoutMs));

        // Exactly one notification arrives per load, whether the file is unreadable, lies about
        // its size or does not exist.
        EXPECT_EQ (listener.calls, 1);
        EXPECT_FALSE (sample->isLoading());
        EXPECT_EQ (sample->getLength(), 0);
        EXPECT_TRUE (sample->getLoadedPath().isEmpty());
    }
}

TEST (RyxSamplerTable, HostileAudioHeadersNeitherHangNorCostWhatTheyClaim)
{
    TempDataRoots roots;
    const auto aiff = roots.folder().getChildFile ("negative.aif");
    const auto flac = roots.folder().getChildFile ("empty_C3.flac");
    TableTest::writeAiff (aiff, 0xffff);
    // The FLAC header claims 1 << 21 = 2,097,152 frames.
    TableTest::writeEmptyFlac (flac, 1u << 21);
    {
        const HangGuard guard ("a sample of an AIFF with sample size -1", std::chrono::seconds (15));
        EXPECT_EQ (TableTest::loadSample (aiff)->getLength(), 0);
    }
    // The header claims two million frames; the file decodes nothing.
    EXPECT_LE (TableTest::loadSample (flac)->getLength(), 4096);
}

TEST (RyxSamplerTable, APipeOrADeviceFailsAndItsThreadEndsOnItsOwn)
{
    // A sample named by a pipe held its loading thread in open() for good, and the unload killed
    // it by force; a link to /dev/zero was read without end.
    TempDataRoots roots;
    const auto folder = roots.folder();
    ASSERT_TRUE (HostileFiles::fifo (folder.getChildFile ("pipe_C3.wav")));
    ASSERT_TRUE (HostileFiles::fifo (folder.getChildFile ("pipe_C3.ogg")));
    ASSERT_TRUE (HostileFiles::linkToDevZero (folder.getChildFile ("zero_C3.flac")));

    const HangGuard guard ("loading samples from a pipe or a device", std::chrono::seconds (60));
    for (const auto* name : {"pipe_C3.wav", "pipe_C3.ogg", "zero_C3.flac"})
    {
        SCOPED_TRACE (name);
        TableTest::CountingSampleListener listener;
        RyxSamplerTable::Ptr sample (new RyxSamplerTable (folder.getChildFile (name).getFullPathName()));
        sample->addListener (&listener);
        sample->startThread();
        // Each thread must end by itself within the load timeout. A pipe with no writer and an
        // endless device both end with one notification and an empty table.
        ASSERT_TRUE (sample->waitForThreadToExit (TableTest::loadTimeoutMs));
        EXPECT_EQ (listener.calls, 1);
        EXPECT_EQ (sample->getLength(), 0);
    }
}
