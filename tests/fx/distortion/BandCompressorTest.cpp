#include "fx/distortion/BandCompressor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
/** The settled static gain in dB for a constant input on both channels. */
float settledGainDb (BandCompressor& c, float left, float right, int numSamples = 44100)
{
    std::vector<float> l ((size_t) numSamples, left), r ((size_t) numSamples, right);
    c.process (l.data(), r.data(), numSamples);
    return 20.0f * std::log10 (c.getGain());
}

void set (BandCompressor& c, float thresholdDb, float ratio, float attackMs = 10.0f, float releaseMs = 100.0f)
{
    c.setSampleRate (44100.0);
    c.setThreshold (thresholdDb);
    c.setRatio (ratio);
    c.setAttack (attackMs);
    c.setRelease (releaseMs);
    c.reset();
}
} // namespace

TEST (BandCompressor, StaticCurveAboveTheThreshold)
{
    // The detector measures power: a level 20 dB above the threshold's at ratio 4 keeps 5 dB.
    // clang-format off
    const struct { float thresholdDb, ratio, level, expectedDb; } cases[] = {
        {-20.0f, 4.0f, 1.0f, -15.0f},
        {-20.0f, 1.0f, 1.0f, 0.0f},     // ratio 1 never compresses
        {-10.0f, 2.0f, 1.0f, -5.0f},
        {-20.0f, 4.0f, 0.05f, 0.0f},    // below the threshold
        {-40.0f, 20.0f, 0.1f, -19.0f},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        BandCompressor comp;
        set (comp, c.thresholdDb, c.ratio);
        EXPECT_NEAR (settledGainDb (comp, c.level, c.level), c.expectedDb, 0.05f)
            << c.thresholdDb << " " << c.ratio << " " << c.level;
    }

    // A signal on one channel is detected at half its amplitude.
    BandCompressor oneSided;
    set (oneSided, -20.0f, 4.0f);
    BandCompressor halved;
    set (halved, -20.0f, 4.0f);
    EXPECT_NEAR (settledGainDb (oneSided, 1.0f, 0.0f), settledGainDb (halved, 0.5f, 0.5f), 1.0e-4f);
}

TEST (BandCompressor, ShortAttacksDriveTheDetectorAndTheSmootherStartsFromUnity)
{
    BandCompressor fast;
    set (fast, 0.0f, 1.0f, 0.1f);
    float l = 0.0f, r = 0.0f;
    fast.process (&l, &r, 1);
    EXPECT_NEAR (fast.getDetectorCoefficient(), 0.2405f, 1.0e-4f);
    BandCompressor slow;
    set (slow, 0.0f, 1.0f, 5.0f);
    slow.process (&l, &r, 1);
    EXPECT_NEAR (slow.getDetectorCoefficient(), std::exp (-6.2831855f * 1000.0f / 44100.0f / 20.0f), 1.0e-6f);

    // After reset the first sample is scaled by b0 + 1, a little above 1; identical channels stay
    // identical.
    BandCompressor c;
    set (c, -6.0f, 4.0f);
    std::vector<float> left (4410, 0.3f), right (4410, 0.3f);
    c.process (left.data(), right.data(), (int) left.size());
    EXPECT_GT (left[0], 0.3f);
    EXPECT_LT (left[0], 0.31f);
    EXPECT_EQ (left, right);
}
