/*
 * Tests SimpleVuMeter2: a peak follower whose release coefficient comes from the sample rate, a
 * level handed over every handOverInterval + 1 samples and published in dB by updateLevels, and a
 * clip flag that stays set until a reader clears it.
 */
#include "fx/dynamics/SimpleVuMeter2.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (SimpleVuMeter2, FollowsPeaksAndFallsAt50Hz)
{
    SimpleVuMeter2 meter;
    meter.processSample (0.7f); // no sample rate yet: nothing
    EXPECT_EQ (meter.getFollower(), 0.0f);

    meter.setSampleRate (48000.0);
    EXPECT_NEAR (meter.getReleaseCoefficient(), 0.99348f, 1e-5f);
    meter.updateLevels();
    EXPECT_EQ (meter.levelDb.load(), -200.0f);

    meter.processSample (0.5f);
    EXPECT_EQ (meter.getFollower(), 0.5f);
    for (int k = 1; k <= 10; ++k)
    {
        meter.processSample (0.0f);
        EXPECT_NEAR (meter.getFollower(), 0.5f * std::pow (meter.getReleaseCoefficient(), (float) k), 1e-6f);
    }
}

TEST (SimpleVuMeter2, HandsItsLevelOverEvery129Samples)
{
    SimpleVuMeter2 meter;
    meter.setSampleRate (48000.0);
    // With 128, the hand-over happens on the 129th sample, as the checks below show.
    meter.handOverInterval = 128;
    for (int i = 0; i < 128; ++i)
        meter.processSample (0.25f);
    EXPECT_EQ (meter.getHandedOverLevel(), 0.0f);
    meter.processSample (0.25f); // the 129th
    EXPECT_EQ (meter.getHandedOverLevel(), 0.25f);
    meter.updateLevels();
    EXPECT_NEAR (meter.levelDb.load(), 20.0f * std::log10 (0.25f), 1e-4f);
}

TEST (SimpleVuMeter2, TheClipFlagStaysUntilAReaderClearsIt)
{
    SimpleVuMeter2 meter;
    meter.setSampleRate (44100.0);
    // Samples of exactly ±1.0 do not set clip, and a NaN sample leaves the follower finite.
    const float block[] = {1.0f, -1.0f, 0.2f, std::nanf ("")};
    meter.processBlock (block, 4);
    EXPECT_FALSE (meter.clip.load());
    EXPECT_TRUE (std::isfinite (meter.getFollower()));

    meter.processSample (-1.0001f);
    meter.processSample (0.0f);
    // reset clears the follower but keeps the clip flag set by -1.0001.
    meter.reset();
    EXPECT_TRUE (meter.clip.load());
    EXPECT_EQ (meter.getFollower(), 0.0f);
    meter.clip = false;
    EXPECT_FALSE (meter.clip.load());
}
