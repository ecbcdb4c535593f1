/*
 * Checks the distortion filter's shaper cases, a small-signal response of two smoothing one-poles
 * minus a 10 Hz DC tracker, and removal of constant input even when the shaper folds it.
 */
#include "synth/filters/RYX1DistFilter.h"

#include "FilterTestSupport.h"

#include <gtest/gtest.h>

using namespace FilterTest;

TEST (RYX1DistFilter, ShaperFoldsAboveOneAndClipsBelowMinusOne)
{
    struct Case
    {
        float in, out;
    };

    // Inside ±1 values pass unchanged. Above 1 they fold back (2 to 0, 3 to −1, 5 to 1), and below
    // −1 they clip at −1.
    for (const auto c : {Case{0.5f, 0.5f}, Case{-0.9f, -0.9f}, Case{1.0f, 1.0f}, Case{2.0f, 0.0f},
                         Case{3.0f, -1.0f}, Case{5.0f, 1.0f}, Case{-1.5f, -1.0f}, Case{-40.0f, -1.0f}})
        EXPECT_FLOAT_EQ (RYX1DistFilter::shape (c.in), c.out) << c.in;
}

TEST (RYX1DistFilter, LinearRangeIsTwiceSmoothedMinusItsDc)
{
    // Full resonance: input gain 8, output 8/15, so small signals come out 64/15 times louder.
    RYX1DistFilter f;
    struct Case
    {
        float resonance, amplitude, scale;
    };

    // At full resonance the amplitude drops to 0.05, so after the input gain of 8 the signal stays
    // at 0.4, inside the shaper's unchanged range.
    for (const auto c : {Case{0.025f, 0.5f, 1.0f}, Case{40.0f, 0.05f, 64.0f / 15.0f}})
        for (float frequency : {100.0f, 1000.0f, 5000.0f})
        {
            const double sampleRate = 48000.0, twoPi = juce::MathConstants<double>::twoPi;
            // g is the 1 kHz one-pole coefficient and s a second, faster one halfway from g to 1.
            // The term 1 − d / (1 − (1 − d) z⁻¹) takes out the 10 Hz DC estimate.
            const double g = 1.0 - std::exp (-twoPi * 1000.0 / sampleRate);
            const double s = g + (1.0 - g) * 0.5;
            const double d = 1.0 - std::exp (-twoPi * 10.0 / sampleRate);
            const auto z1 = std::polar (1.0, -twoPi * frequency / sampleRate);
            const auto onePoles = g / (1.0 - (1.0 - g) * z1) * s / (1.0 - (1.0 - s) * z1);
            const auto expected =
                (float) (c.scale * std::abs (onePoles * (1.0 - d / (1.0 - (1.0 - d) * z1))));
            EXPECT_NEAR (toneGain (f, 48000.0f, frequency, 1000.0f, c.resonance, c.amplitude), expected,
                         0.005f * expected)
                << frequency << " Hz, resonance " << c.resonance;
        }
}

TEST (RYX1DistFilter, ConstantInputIsRemoved)
{
    RYX1DistFilter f;
    // A level of 3 is folded by the shaper yet still ends at zero after one second.
    for (float level : {0.5f, 3.0f})
        EXPECT_NEAR (dcGain (f, 48000.0f, 1000.0f, 20.0f, level, 1.0f), 0.0f, 1.0e-3f) << level;
}
