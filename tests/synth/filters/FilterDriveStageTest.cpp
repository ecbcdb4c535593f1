/*
 * Checks the drive stage on fresh instances. It covers silence settling to zero at several rates,
 * small-signal gain against the drive in dB, and limiting of a loud sine. The helper prepares a
 * stage, sets the drive and processes the whole signal in place as one block.
 */
#include "synth/filters/FilterDriveStage.h"

#include "FilterTestSupport.h"

#include <gtest/gtest.h>

using namespace FilterTest;

namespace
{
// A new stage per call, so no state carries between cases; the signal is taken by value and
// returned after processing.
Signal drive (float driveDb, Signal s, float sampleRate = 48000.0f)
{
    FilterDriveStage stage;
    stage.prepare (sampleRate);
    stage.setDrive (driveDb);
    stage.process (s.data(), (int) s.size());
    return s;
}
} // namespace

TEST (FilterDriveStage, SilenceStartsAtTheOperatingPointAndSettlesToZero)
{
    for (float sampleRate : {44100.0f, 48000.0f})
    {
        // Only 16 samples: the output must stay near zero from the first sample, not merely settle
        // later.
        const auto out = drive (6.0f, Signal (16, 0.0f), sampleRate);
        EXPECT_LT (peakOf (out), 0.001f) << sampleRate;
    }

    // The 30 Hz blocker removes what is left at any rate.
    for (float sampleRate : {44100.0f, 96000.0f, 192000.0f})
    {
        // One second of silence at 40 dB; only the final sample is checked.
        const auto out = drive (40.0f, Signal ((size_t) sampleRate, 0.0f), sampleRate);
        EXPECT_LT (std::abs (out.back()), 1.0e-4f) << sampleRate;
    }
}

TEST (FilterDriveStage, SmallSignalGainFollowsTheDrive)
{
    struct Case
    {
        float driveDb;
        float gain;
    };

    // Up to 12 dB the input and output gains cancel; above it the level rises with the drive.
    for (const auto c :
         {Case{0.5f, 0.96f}, Case{6.0f, 0.96f}, Case{12.0f, 0.96f}, Case{24.0f, 3.9f}, Case{40.0f, 23.0f}})
    {
        const auto out = drive (c.driveDb, sine (1000.0f, 48000.0f, 24000, 0.01f));
        // Gain is measured against the 0.01 input. At 40 dB, for example, the 1 kHz component must
        // come out about 23 times larger, within 3%.
        EXPECT_NEAR (amplitudeAt (out, 1000.0f, 48000.0f) / 0.01f, c.gain, 0.03f * c.gain) << c.driveDb;
    }
}

TEST (FilterDriveStage, LargeSignalsAreLimited)
{
    const auto out = drive (12.0f, sine (1000.0f, 48000.0f, 24000, 10.0f));
    // Skips the first 12000 samples, a quarter second, so only the settled output is measured. An
    // input of amplitude 10 must peak between 0.5 and 0.65.
    const Signal settled (out.begin() + 12000, out.end());
    EXPECT_GT (peakOf (settled), 0.5f);
    EXPECT_LT (peakOf (settled), 0.65f);
}
