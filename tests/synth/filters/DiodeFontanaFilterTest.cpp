/*
 * Checks the diode model against worked expectations: a DC gain of k / (k + d), with k a
 * straight-line function of the resonance, a steep low-pass above a 1 kHz cutoff, the resonance
 * where a kick keeps ringing, and cutoff scaling with the sample rate. It also checks how the
 * resonance moves between blocks. Each helper prepares the model and runs it in blocks with
 * constant controls.
 */
#include "synth/filters/DiodeFontanaFilter.h"

#include "FilterTestSupport.h"

#include <gtest/gtest.h>

using namespace FilterTest;

namespace
{
constexpr float d = 0.18155411f;

// Straight-line map from resonance to k: 0.025 gives 0.5 and 40 gives 7.5.
float feedback (float resonance)
{
    return (resonance - 0.025f) * 7.0f / 39.975f + 0.5f;
}
} // namespace

TEST (DiodeFontanaFilter, DcGainIsKOverKPlusD)
{
    DiodeFontanaFilter f;
    for (float resonance : {0.25f, 10.0f, 20.0f})
    {
        const float k = feedback (resonance);
        EXPECT_NEAR (dcGain (f, 48000.0f, 1000.0f, resonance), k / (k + d), 0.002f) << resonance;
    }
    EXPECT_NEAR (dcGain (f, 48000.0f, 1000.0f, 0.25f), 0.75f, 0.005f);
}

TEST (DiodeFontanaFilter, LowPassesAboveTheCutoff)
{
    DiodeFontanaFilter f;
    const float dc = dcGain (f, 48000.0f, 1000.0f, 0.25f);
    // A 100 Hz tone keeps about 94% of the DC gain. At the cutoff itself the gain is already under
    // 5%, so the slope around the cutoff is steep.
    EXPECT_NEAR (toneGain (f, 48000.0f, 100.0f, 1000.0f, 0.25f, 0.001f), 0.94f * dc, 0.02f * dc);
    EXPECT_LT (toneGain (f, 48000.0f, 1000.0f, 1000.0f, 0.25f, 0.001f), 0.05f * dc);
    EXPECT_LT (toneGain (f, 48000.0f, 5000.0f, 1000.0f, 0.25f, 0.001f), 0.001f * dc);
}

TEST (DiodeFontanaFilter, SelfOscillatesFromAboutTwentyEightUpward)
{
    DiodeFontanaFilter f;
    expectRingPeaks (f, 48000.0f, 1000.0f,
                     {{25.0f, 0.0f, 1.0e-6f}, {28.0f, 0.1f, 0.3f}, {40.0f, 1.3f, 1.45f}});
}

TEST (DiodeFontanaFilter, LowestCutoffStaysAtTwentyHertzOfFortyFourPointOneKilohertz)
{
    // At 96 kHz a 20 Hz cutoff acts as 20 / 22050 of the rate, about 87 Hz.
    DiodeFontanaFilter f;
    const float atTwenty = toneGain (f, 96000.0f, 200.0f, 20.0f, 0.25f);
    const float atEightySeven = toneGain (f, 96000.0f, 200.0f, 96000.0f * 20.0f / 22050.0f, 0.25f);
    EXPECT_NEAR (atTwenty, atEightySeven, 1.0e-4f);
    // At 44.1 kHz the same 20 Hz cutoff lets through less than half as much of a 200 Hz tone as at
    // 96 kHz.
    EXPECT_GT (atTwenty, 2.0f * toneGain (f, 44100.0f, 200.0f, 20.0f, 0.25f));
}

TEST (DiodeFontanaFilter, ResonanceJumpsAtTheFirstBlockThenGlidesOverFiftyMilliseconds)
{
    DiodeFontanaFilter f;
    f.prepare (48000.0f);
    const float level = 0.001f;
    // Every call keeps running the one prepared model, so each call starts from the state and
    // resonance left by the previous call. The three checks below depend on this order.
    const auto settleAt = [&] (float resonance, float seconds) {
        Signal s ((size_t) (seconds * 48000.0f), level);
        run (f, s, 1000.0f, resonance);
        return s.back() / level;
    };
    const auto gainFor = [] (float resonance) { return feedback (resonance) / (feedback (resonance) + d); };

    // First block after the note start: at the new gain within 20 ms; a glide from the fresh
    // model's k = 0 would still be far below it.
    EXPECT_NEAR (settleAt (10.0f, 0.02f), gainFor (10.0f), 0.01f);

    // A later change needs the full 50 ms.
    EXPECT_GT (settleAt (0.25f, 0.02f), gainFor (0.25f) + 0.1f);
    // This run follows the 20 ms one, so it ends 60 ms after the change, past the 50 ms glide.
    EXPECT_NEAR (settleAt (0.25f, 0.04f), gainFor (0.25f), 0.005f);
}
