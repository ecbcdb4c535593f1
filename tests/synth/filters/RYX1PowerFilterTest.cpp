/*
 * Checks the filter built from a mode and a pole count against fixed, measured numbers: DC gain,
 * tone gains around a 1 kHz cutoff at 48 kHz, limiting of a loud tone, decay after a kick at full
 * resonance, and its name. Mode 0 passes DC; modes 1 and 2 block it.
 */
#include "synth/filters/RYX1PowerFilter.h"

#include "FilterTestSupport.h"

#include <gtest/gtest.h>

using namespace FilterTest;

TEST (RYX1PowerFilter, DcGain)
{
    // Small signals: each ladder's loop takes 1 / (1 + 2k), the output gain adds 1 + r.
    const float r = (0.25f - 0.025f) / 39.975f;
    const float k = r * 0.9968f; // the cutoff's share is negligible at 100 Hz
    for (int poles : {2, 4})
    {
        RYX1PowerFilter lp (0, poles), hp (1, poles), bp (2, poles);
        EXPECT_NEAR (dcGain (lp, 48000.0f, 100.0f, 0.25f),
                     (1.0f + r) / ((1.0f + 2.0f * k) * (1.0f + 2.0f * k)), 0.002f);
        EXPECT_NEAR (dcGain (hp, 48000.0f, 100.0f, 0.25f), 0.0f, 1.0e-4f);
        EXPECT_NEAR (dcGain (bp, 48000.0f, 100.0f, 0.25f), 0.0f, 1.0e-4f);
    }

    // A constant 1 meets both saturators: about rationalTanh (rationalTanh (1)).
    RYX1PowerFilter lp4 (0, 4);
    EXPECT_NEAR (dcGain (lp4, 48000.0f, 1000.0f, 0.25f, 1.0f), 0.6f, 0.01f);
}

TEST (RYX1PowerFilter, ToneGains)
{
    // Measured responses (1 kHz cutoff, 48 kHz, small signals).
    struct Row
    {
        int mode, poles;
        std::initializer_list<ToneCase> cases;
    };

    // Each case reads tone frequency, cutoff, resonance, expected gain and tolerance. The
    // four-pole high-pass goes above 1 at 5 kHz, and the two-pole low-pass nears 2 at resonance
    // 20.
    for (const auto& row :
         {Row{0, 2, {{1000, 1000, 0.25f, 0.711f, 0.02f}, {5000, 1000, 0.25f, 0.0859f, 0.02f}}},
          Row{0, 4, {{1000, 1000, 0.25f, 0.499f, 0.02f}, {5000, 1000, 0.25f, 0.0075f, 0.03f}}},
          Row{1, 2, {{100, 1000, 0.25f, 0.0051f, 0.03f}, {5000, 1000, 0.25f, 0.912f, 0.02f}}},
          Row{1, 4, {{1000, 1000, 0.25f, 0.888f, 0.02f}, {5000, 1000, 0.25f, 1.137f, 0.02f}}},
          Row{2, 2, {{1000, 1000, 0.25f, 0.439f, 0.02f}, {5000, 1000, 0.25f, 0.259f, 0.02f}}},
          Row{2, 4, {{1000, 1000, 0.25f, 0.191f, 0.02f}, {5000, 1000, 0.25f, 0.0708f, 0.02f}}},
          Row{0, 2, {{1000, 1000, 20.0f, 2.01f, 0.02f}}}})
    {
        RYX1PowerFilter f (row.mode, row.poles);
        expectToneGains (f, 48000.0f, row.cases);
    }
}

TEST (RYX1PowerFilter, HighPassCarriesTheSaturation)
{
    RYX1PowerFilter hp (1, 4);
    // If the path were linear, a 5 kHz tone of amplitude 5 would leave at about 5.7, so a peak
    // under 2.5 shows that the high-pass output is limited.
    EXPECT_NEAR (toneGain (hp, 48000.0f, 5000.0f, 1000.0f, 0.25f, 0.01f), 1.137f, 0.02f);

    hp.prepare (48000.0f);
    auto loud = sine (5000.0f, 48000.0f, 4800, 5.0f);
    run (hp, loud, 1000.0f, 0.25f);
    EXPECT_LT (peakOf (loud), 2.5f);
}

TEST (RYX1PowerFilter, RingsButDoesNotSelfOscillate)
{
    for (int mode : {0, 1, 2})
        for (int poles : {2, 4})
        {
            RYX1PowerFilter f (mode, poles);
            EXPECT_LT (ringPeak (f, 48000.0f, 1000.0f, 40.0f), 1.0e-6f) << f.getName();
        }
}

TEST (RYX1PowerFilter, NameShowsThePoleCountPassedIn)
{
    // Mode 5 is outside 0 to 2 and gets the same name as the low-pass, with no type suffix.
    EXPECT_EQ (RYX1PowerFilter (2, 3).getName(), "3-Pole Vintage BP");
    EXPECT_EQ (RYX1PowerFilter (5, 4).getName(), "4-Pole Vintage");
}
