/*
 * Tests the parameter bookkeeping of Effects through CountingModel. CountingModel counts resets
 * and coefficient updates, and it doubles the left channel only when beginProcessing returns true.
 * The tests cover conversion between plain and normalised values for several scales, the limit of
 * sixteen parameters, the range that runs from an inverse, and the dirty flag and sample-rate
 * rules that decide when coefficients are recomputed.
 */
#include "fx/Effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
/** The smallest model: it counts its coefficient updates and its resets. */
struct CountingModel : Effects
{
    void reset() override { ++resets; }
    void processMono (float*, int, const HostPosition*) override { beginProcessing(); }
    // The doubling shows in the audio whether beginProcessing let processing run.
    void processStereo (float* left, float*, int n, const HostPosition*, bool) override
    {
        if (beginProcessing())
            for (int i = 0; i < n; ++i)
                left[i] *= 2.0f;
    }
    void updateCoefficients() override { ++updates; }

    int resets = 0, updates = 0;
};
} // namespace

TEST (ParameterHandling, PresetTypesConvertBothWays)
{
    CountingModel m;
    // At 0.5 the value sits at the geometric centre of the range: √(0.025·40) = 1.
    m.addParameter ("rate", 2, false, 0.5f, 0.5f); // symmetric logarithmic, 0.025 .. 40
    // 20·1000^0.1 = 20·1.995 ≈ 39.905.
    m.addParameter ("cutoff", 0, false, 0.1f, 0.5f); // logarithmic, 20 .. 20000
    m.addParameter ("mix", 4, false, 0.0f, 0.5f); // linear, 0 .. 100
    m.addParameter ("division", 20, false, 0.0f, 0.5f); // the list 0, 64, 32, 24, ...
    m.addParameter ("on", 19, false, 0.5f, 0.5f);
    // A cube of the position: 0.5³ = 0.125, so the value is 0.1 + 99.9·0.125 ≈ 12.59 ms.
    m.addParameter ("attack", 16, false, 0.5f, 0.5f); // cubic, 0.1 .. 100 ms
    // 0.5/16 of the 16-step span 2..18 is 2.5, which reads back as 2.
    m.addParameterWithRange ("stages", ParameterHandling::integer, 0, 2, 18, false, 0.5f / 16.0f, 0.5f);
    // 0.05 of 4096 samples is 204.8 samples: 4.644 ms at the starting 44100 Hz, and 4.267 ms once
    // the rate is 48000.
    m.addParameterWithRange ("delay", ParameterHandling::samplesToTime, ParameterHandling::millisecondUnit, 0,
                             4096, false, 0.05f, 0.5f);

    EXPECT_DOUBLE_EQ (m.getParameterValue (0), 1.0);
    EXPECT_NEAR (m.getParameterValue (1), 39.905, 0.001);
    EXPECT_EQ (m.getParameterValue (4), 0.0); // exactly one half is off
    EXPECT_NEAR (m.getParameterValue (5), 0.1 + 99.9 * 0.125, 1e-5);
    EXPECT_EQ (m.getParameterValue (6), 2.0); // 2.5 rounds to even
    EXPECT_NEAR (m.getParameterValue (7), 0.05 * 4096 / 44100 * 1000, 1e-4);
    m.setSampleRate (48000.0);
    EXPECT_NEAR (m.getParameterValue (7), 4.267, 0.001);

    // clang-format off
    struct Case { int index; double plain; float normalised; double readBack; };
    const Case cases[] = {
        {0, 40.0,    1.0f,          40.0},
        {0, 0.025,   0.0f,          0.025},
        {2, 150.0,   1.0f,          100.0},   // beyond the range: its end
        {2, -3.0,    0.0f,          0.0},
        {3, 24.0,    0.25f,         24.0},
        {3, 10.0,    0.0f,          0.0},     // not in the list: its first entry
        {5, 12.5875, 0.5f,          12.5875},
        {6, 18.0,    1.0f,          18.0},
        {7, 4.267,   0.05f,         4.267},
        {2, std::numeric_limits<double>::quiet_NaN(), 0.0f, 0.0},
        {2, std::numeric_limits<double>::infinity(),  1.0f, 100.0},
        {3, std::numeric_limits<double>::infinity(),  0.0f, 0.0},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        // Each plain value is written, then its normalised position and its read-back value are
        // checked.
        m.setParameterValue (c.index, c.plain);
        EXPECT_NEAR (m.getNormalisedValue (c.index), c.normalised, 1e-4) << c.index << " at " << c.plain;
        EXPECT_NEAR (m.getParameterValue (c.index), c.readBack, 1e-3) << c.index << " at " << c.plain;
    }
}

TEST (ParameterHandling, ASeventeenthParameterIsIgnored)
{
    CountingModel m;
    for (int i = 0; i < 17; ++i)
        m.addParameter ("p" + juce::String (i), 4, false, 0.0f, 0.5f);
    // The seventeenth call adds nothing, and index 16 has an empty name.
    EXPECT_EQ (m.getNumParameters(), 16);
    EXPECT_EQ (m.getParameterName (15), "p15");
    EXPECT_EQ (m.getParameterName (16), "");
}

TEST (ParameterHandling, SymmetricLogarithmicRangesRunFromTheInverse)
{
    CountingModel m;
    // With limits 5 and 8, position 0 reads 1/8 = 0.125 and 1.0 sits at 0.5, so the range runs
    // from the inverse of the maximum up to the maximum.
    m.addParameterWithRange ("ratio", ParameterHandling::symmetricLog, 0, 5.0, 8.0, false, 0.0f, 0.5f);
    EXPECT_NEAR (m.getParameterValue (0), 0.125, 1e-9);
    m.setParameterValue (0, 1.0);
    EXPECT_NEAR (m.getNormalisedValue (0), 0.5f, 1e-6);
}

TEST (ParameterHandling, ARepeatedValueLeavesTheModelClean)
{
    CountingModel m;
    m.addParameter ("mix", 4, false, 0.0f, 0.5f);
    float x = 1.0f;

    // Before the first sample-rate store, processing leaves the audio as it is.
    m.processStereo (&x, &x, 1, nullptr, false);
    EXPECT_EQ (x, 1.0f);
    EXPECT_EQ (m.updates, 0);

    // Storing the first rate resets the model once.
    m.setSampleRate (44100.0);
    EXPECT_EQ (m.resets, 1);
    // Even with zero samples, the first processing call after the rate is set recomputes the
    // coefficients.
    m.processStereo (&x, &x, 0, nullptr, false); // an empty call still updates
    EXPECT_EQ (m.updates, 1);

    // The first write changes the value; the identical second write does not clear the dirty flag
    // it set.
    m.setParameterValue (0, 30.0);
    m.setParameterValue (0, 30.0);
    EXPECT_TRUE (m.isDirty());
    m.processStereo (&x, &x, 1, nullptr, false);
    // Processing runs one update and clears the flag, and the doubling shows processing ran.
    EXPECT_EQ (m.updates, 2);
    EXPECT_EQ (x, 2.0f);

    // A value equal to the current one, written on a clean model, leaves it clean.
    m.setParameterValue (0, 30.0);
    EXPECT_FALSE (m.isDirty());

    // A rate that is not a positive number keeps the one before.
    m.setSampleRate (0.0);
    m.setSampleRate (std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ (m.getSampleRate(), 44100.0);
}
