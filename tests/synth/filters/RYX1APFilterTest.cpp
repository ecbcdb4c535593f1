/*
 * Checks chains of all-pass sections with feedback from the previous output. With no feedback
 * every frequency passes at unit gain, and with feedback the peaks and notches match a closed-form
 * chain response. The section count is clamped, and the name shows the requested number.
 */
#include "synth/filters/RYX1APFilter.h"

#include "FilterTestSupport.h"

#include <gtest/gtest.h>

using namespace FilterTest;

namespace
{
/** The chain with feedback from its previous output: H / (1 − fb · z⁻¹ · H). */
float chainGain (int sections, double frequency, double cutoff, double resonance, double sampleRate)
{
    // First-order all-pass coefficient: at 1 kHz and 48 kHz, w ≈ 0.0654 and a ≈ 0.877.
    const double w = cutoff * juce::MathConstants<double>::pi / sampleRate;
    const double a = (1.0 - w) / (1.0 + w);
    // Negative feedback: resonance 0.025 gives 0, 40 gives −0.9999, and 0.25 gives about −0.0056.
    const double feedback = (resonance - 0.025) / 39.975 * -0.9999;
    const auto z1 = std::polar (1.0, -juce::MathConstants<double>::twoPi * frequency / sampleRate);
    const auto h = std::pow ((a - z1) / (1.0 - a * z1), sections);
    return (float) std::abs (h / (1.0 - feedback * z1 * h));
}
} // namespace

TEST (RYX1APFilter, WithoutFeedbackOnlyThePhaseChanges)
{
    for (int poles : {6, 20, 40})
    {
        RYX1APFilter f (poles);
        for (float frequency : {100.0f, 1000.0f, 5000.0f, 15000.0f})
            EXPECT_NEAR (toneGain (f, 48000.0f, frequency, 1000.0f, 0.025f), 1.0f, 0.005f)
                << poles << ' ' << frequency;

        // At DC each section passes (a − 1) / (1 − a) = −1, which the even section counts here
        // raise to 1. The DC gain is therefore 1 / (1 − feedback), and feedback 0 gives 1.
        EXPECT_NEAR (dcGain (f, 48000.0f, 1000.0f, 0.025f, 0.5f), 1.0f, 1.0e-4f) << poles;
        // The lowest voice resonance already feeds back a little.
        EXPECT_NEAR (dcGain (f, 48000.0f, 1000.0f, 0.25f, 0.5f), 1.0f / (1.0f + 0.0056f), 1.0e-4f) << poles;
    }
}

TEST (RYX1APFilter, FeedbackTurnsPhaseIntoPeaksAndNotches)
{
    for (int poles : {6, 20, 40})
    {
        RYX1APFilter f (poles);
        for (float frequency : {150.0f, 700.0f, 3000.0f})
        {
            const float expected = chainGain (poles, frequency, 1000.0, 20.0, 48000.0);
            EXPECT_NEAR (toneGain (f, 48000.0f, frequency, 1000.0f, 20.0f), expected,
                         0.01f * expected + 0.002f)
                << poles << ' ' << frequency;
        }

        // Near full feedback a kick rings for seconds.
        EXPECT_GT (ringPeak (f, 48000.0f, 1000.0f, 40.0f), 0.01f) << poles;
    }
}

// Requests below 6 become 6 and above 40 become 40.
TEST (RYX1APFilter, SectionCountIsClampedButTheNameKeepsTheNumber)
{
    RYX1APFilter three (3), hundred (100);
    EXPECT_EQ (three.getNumSections(), 6);
    EXPECT_EQ (three.getName(), "Allpass 3 Poles");
    EXPECT_EQ (hundred.getNumSections(), 40);
    EXPECT_EQ (hundred.getName(), "Allpass 100 Poles");
}
