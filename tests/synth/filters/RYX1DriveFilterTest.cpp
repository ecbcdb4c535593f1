/*
 * Checks the drive filter's settled output for constant inputs, and its small-signal response: two
 * one-poles scaled by drive + 1, where drive is a straight-line function of the resonance.
 */
#include "synth/filters/RYX1DriveFilter.h"

#include "FilterTestSupport.h"

#include <gtest/gtest.h>

using namespace FilterTest;

TEST (RYX1DriveFilter, ConstantInputs)
{
    // drive ≈ 0.0213 at resonance 0.25: 0.1 → 4 × 0.1 = 0.4 → 0.4051 → 0.1013.
    RYX1DriveFilter f;
    // The DC gain times the level recovers the settled output value.
    EXPECT_NEAR (dcGain (f, 48000.0f, 1000.0f, 0.25f, 0.1f) * 0.1f, 0.1013f, 1.0e-4f);

    // Loud inputs approach (drive + 1) / drive / 4: 0.37 at full resonance (drive 2.01).
    EXPECT_NEAR (dcGain (f, 48000.0f, 1000.0f, 40.0f, 10.0f) * 10.0f, 0.37f, 0.005f);
}

TEST (RYX1DriveFilter, SmallSignalsPassTwoOnePolesAtDrivePlusOne)
{
    RYX1DriveFilter f;
    for (float resonance : {0.25f, 40.0f})
    {
        // Maps resonance 0.025 to 0.01 and rises by 2 across the full resonance range.
        const float drive = 2.0f * (resonance - 0.025f) / 39.975f + 0.01f;
        const double sampleRate = 48000.0;
        const double g = 1.0 - std::exp (-juce::MathConstants<double>::twoPi * 1000.0 / sampleRate);
        // The second one-pole coefficient, halfway from g to 1.
        const double c = g + (1.0 - g) * 0.5;

        for (float frequency : {100.0f, 1000.0f, 5000.0f})
        {
            const auto z1 = std::polar (1.0, -juce::MathConstants<double>::twoPi * frequency / sampleRate);
            const double pair = std::abs (g / (1.0 - (1.0 - g) * z1) * c / (1.0 - (1.0 - c) * z1));
            // An amplitude of 0.0001 keeps the filter in its linear range, where the gain is the
            // one-pole pair times drive + 1.
            const auto expected = (float) ((drive + 1.0) * pair);
            EXPECT_NEAR (toneGain (f, 48000.0f, frequency, 1000.0f, resonance, 0.0001f), expected,
                         0.005f * expected)
                << frequency << " Hz, resonance " << resonance;
        }
    }
}
