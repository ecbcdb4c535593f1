/*
 * Checks the OTA cascade against a linear model: four one-poles scaled by 1.4641, with loop gain
 * 1.331 × K in the feedback. It also checks the one-sample impulse delay, the resonance where
 * ringing starts, and the 50 ms resonance glide.
 */
#include "synth/filters/OTACascadeFilter.h"

#include "FilterTestSupport.h"

#include <gtest/gtest.h>

using namespace FilterTest;

namespace
{
/** The loop gain K at small signals for a resonance. */
double loopGain (double resonance)
{
    // The resonance map of the ladder times 1.96 × 0.425. Resonance 20 gives K ≈ 1.85, so the DC
    // gain is 1.4641 / (1 + 1.331 × 1.85), about 0.42.
    return 1.96 * (resonance - 0.025) * 40.0 / 9.0 / 39.975 * 0.425;
}
} // namespace

TEST (OTACascadeFilter, DcGainFallsWithTheResonance)
{
    struct Case
    {
        float resonance, gain;
    };

    OTACascadeFilter f;
    for (const auto c : {Case{0.25f, 1.42f}, Case{10.0f, 0.66f}, Case{20.0f, 0.42f}})
    {
        EXPECT_NEAR (dcGain (f, 48000.0f, 1000.0f, c.resonance), c.gain, 0.01f) << c.resonance;
        // The same DC gain must match the closed-form value within 0.002, tighter than the table
        // above.
        EXPECT_NEAR (dcGain (f, 48000.0f, 1000.0f, c.resonance),
                     1.4641 / (1.0 + 1.331 * loopGain (c.resonance)), 0.002f);
    }
}

TEST (OTACascadeFilter, SmallSignalsFollowTheLinearCascade)
{
    OTACascadeFilter f;
    for (float resonance : {0.25f, 10.0f})
        for (float frequency : {100.0f, 1000.0f, 5000.0f})
        {
            const auto pole = onePole (warpedRatio (frequency, 1000.0, 48000.0));
            const auto lowPass = pole * pole * pole * pole;
            // The low-pass term tends to 1 at DC, so this reduces to the expression checked in the
            // DC gain test.
            const auto expected =
                (float) std::abs (1.4641 * lowPass / (1.0 + 1.331 * loopGain (resonance) * lowPass));
            EXPECT_NEAR (toneGain (f, 48000.0f, frequency, 1000.0f, resonance, 0.001f), expected,
                         0.01f * expected)
                << frequency << " Hz, resonance " << resonance;
        }
}

TEST (OTACascadeFilter, ImpulseAppearsOneSampleLate)
{
    OTACascadeFilter f;
    EXPECT_TRUE (startsOneSampleLate (f));
}

TEST (OTACascadeFilter, SelfOscillatesFromAboutThirtyThreeUpward)
{
    OTACascadeFilter f;
    // Ringing dies by 30, shows at 33 and reaches 0.44 to 0.5 at 40.
    expectRingPeaks (f, 48000.0f, 1000.0f,
                     {{30.0f, 0.0f, 1.0e-6f}, {33.0f, 0.05f, 0.2f}, {40.0f, 0.44f, 0.5f}});
}

TEST (OTACascadeFilter, ResonanceGlidesOverFiftyMilliseconds)
{
    // A voice's first note glides from k = 0, where the DC gain is 1.4641.
    OTACascadeFilter f;
    f.prepare (48000.0f);
    const float level = 0.001f;
    // Both buffers pass through the same model in turn, so the late one ends 60 ms after the first
    // sample.
    Signal early ((size_t) (0.01f * 48000.0f), level), late ((size_t) (0.05f * 48000.0f), level);

    run (f, early, 1000.0f, 20.0f);
    // Ten milliseconds in, the gain is still above 0.8, far from the settled 0.42.
    EXPECT_GT (early.back() / level, 0.8f);
    run (f, late, 1000.0f, 20.0f);
    EXPECT_NEAR (late.back() / level, 0.42f, 0.01f);
}
