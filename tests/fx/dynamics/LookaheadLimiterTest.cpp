#include "fx/dynamics/LookaheadLimiter.h"
#include "fx/dynamics/SimpleDelayLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
/** Sets a limiter to 48 kHz, switched on and prepared. */
void setUp (LookaheadLimiter& limiter, float thresholdDb, float lookaheadMs)
{
    limiter.setSampleRate (48000.0);
    limiter.setEnabled (true);
    limiter.setThreshold (thresholdDb);
    limiter.setLookahead (lookaheadMs);
    limiter.setSoftClip (false);
    limiter.prepare();
}
} // namespace

TEST (LookaheadLimiter, ADisabledLimiterLeavesTheBlockAlone)
{
    LookaheadLimiter limiter;
    limiter.prepare();
    std::vector<float> left{2.0f, -3.0f, 0.5f}, right{1.5f, 0.0f, -7.0f};
    const auto l = left, r = right;
    limiter.process (left.data(), right.data(), 3);
    EXPECT_EQ (left, l);
    EXPECT_EQ (right, r);
}

TEST (LookaheadLimiter, BelowTheThresholdTheInputPassesDelayed)
{
    LookaheadLimiter limiter;
    setUp (limiter, 0.0f, 1.0f); // 48 samples
    EXPECT_EQ (limiter.getLookaheadSamples(), 48);
    std::vector<float> left (200), right (200);
    for (size_t i = 0; i < left.size(); ++i)
        left[i] = right[i] = 0.5f * std::sin (0.05f * (float) i);
    const auto input = left;
    limiter.process (left.data(), right.data(), 200);
    for (size_t i = 0; i < 200; ++i)
        ASSERT_NEAR (left[i], i < 48 ? 0.0f : 0.99999f * input[i - 48], 1e-6f) << i;
}

TEST (LookaheadLimiter, APeakLeavesAtTheCeiling)
{
    // -12 dB with a constant 0.5: the gain settles at t / 0.5, the output at 0.99999.
    LookaheadLimiter limiter;
    setUp (limiter, -12.0f, 0.0f);
    std::vector<float> left (24000, 0.5f), right (24000, 0.25f);
    limiter.process (left.data(), right.data(), (int) left.size());
    EXPECT_NEAR (left.back(), 0.99999f, 1e-4f);
    EXPECT_NEAR (right.back(), 0.5f * 0.99999f, 1e-4f);
    EXPECT_NEAR (limiter.getSmoothedGain(), std::pow (10.0f, -12.0f / 20.0f) / 0.5f, 1e-4f);

    // A negative peak on one side drives both.
    LookaheadLimiter linked;
    setUp (linked, -6.0f, 0.0f);
    std::vector<float> l (4800, 0.1f), r (4800, -0.9f);
    linked.process (l.data(), r.data(), 4800);
    EXPECT_NEAR (r.back(), -0.99999f, 1e-3f);
    EXPECT_NEAR (l.back(), 0.1f / 0.9f * 0.99999f, 1e-3f);
}

TEST (LookaheadLimiter, ABurstNeverPassesTheCeilingOnceTheLookAheadHasSettled)
{
    // +12 dB bursts on a quiet tone: the gain falls within the look-ahead, before the burst
    // leaves the line; only the final clip could catch what it missed, and it is not needed.
    LookaheadLimiter limiter;
    setUp (limiter, -3.0f, 5.0f);
    limiter.setSoftClip (false);
    const int n = 48000;
    std::vector<float> left ((size_t) n), right ((size_t) n);
    for (int i = 0; i < n; ++i)
    {
        const float burst = (i / 4800) % 2 == 1 ? 3.98f : 0.3f;
        left[(size_t) i] = burst * std::sin (0.1f * (float) i);
        right[(size_t) i] = burst * std::cos (0.13f * (float) i);
    }
    for (int start = 0; start < n; start += 256)
        limiter.process (left.data() + start, right.data() + start, juce::jmin (256, n - start));
    for (int i = 0; i < n; ++i)
        ASSERT_LE (std::abs (left[(size_t) i]), 0.99999f + 1e-4f) << i;
}

TEST (LookaheadLimiter, SettingsAndTheirLimits)
{
    LookaheadLimiter limiter;
    limiter.setSampleRate (48000.0);
    limiter.setLookahead (10.0f);
    EXPECT_EQ (limiter.getLookaheadSamples(), 480);
    limiter.setLookahead (100.0f);
    EXPECT_EQ (limiter.getLookaheadSamples(), 4095);

    // The threshold switches soft clipping at -8 dB; the same value again changes nothing.
    limiter.setThreshold (-8.0f);
    EXPECT_TRUE (limiter.isSoftClipping());
    limiter.setSoftClip (false);
    limiter.setThreshold (-8.0f);
    EXPECT_FALSE (limiter.isSoftClipping());
    limiter.setThreshold (-7.5f);
    EXPECT_FALSE (limiter.isSoftClipping());
    limiter.setThreshold (std::nanf (""));
    EXPECT_EQ (limiter.getThreshold(), -7.5f);

    // Soft clip on: tanh even without limiting.
    LookaheadLimiter soft;
    setUp (soft, 0.0f, 0.0f);
    soft.setSoftClip (true);
    float l = 0.5f, r = 0.0f;
    soft.process (&l, &r, 1);
    EXPECT_NEAR (l, std::tanh (0.5f * 0.99999f), 1e-5f);
}

TEST (SimpleDelayLine, ReturnsTheSampleWrittenDelayStepsEarlier)
{
    SimpleDelayLine line;
    line.allocate (10);
    EXPECT_EQ (line.getDelay(), 10.0f);
    line.setDelay (3.0f);
    std::vector<float> out;
    for (float x : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f})
        out.push_back (line.processSample (x));
    EXPECT_EQ (out, (std::vector<float>{0.0f, 0.0f, 0.0f, 1.0f, 2.0f}));

    // Delays outside the line are held inside it.
    line.setDelay (0.0f);
    EXPECT_EQ (line.getDelay(), 1.0f);
    line.setDelay (50.0f);
    EXPECT_EQ (line.getDelay(), 9.0f);
    line.setDelay (std::nanf (""));
    EXPECT_EQ (line.getDelay(), 1.0f);
}
