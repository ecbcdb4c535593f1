#include "synth/filters/RYX1FormantFilter.h"

#include "FilterTestSupport.h"

#include <gtest/gtest.h>

using namespace FilterTest;

TEST (RYX1FormantFilter, QualityFactorsOfBothVowels)
{
    const float sourceQ[] = {14.406494f, 21.354025f, 29.005396f, 28.859045f, 29.742283f};
    const float targetQ[4][5] = {{14.4163f, 28.9544f, 33.9526f, 32.7758f, 36.0685f},
                                 {6.00303f, 27.7612f, 36.6569f, 35.5241f, 38.6555f},
                                 {14.4163f, 13.4965f, 33.9526f, 30.547f, 33.8803f},
                                 {12.615f, 10.8032f, 33.9526f, 32.221f, 34.43f}};

    for (int variant = 0; variant < 4; ++variant)
    {
        RYX1FormantFilter f (variant);
        for (int k = 0; k < RYX1FormantFilter::numFormants; ++k)
        {
            EXPECT_NEAR (f.getSourceQ (k), sourceQ[k], 1.0e-5f * sourceQ[k]) << variant << ' ' << k;
            EXPECT_NEAR (f.getTargetQ (k), targetQ[variant][k], 1.0e-5f * targetQ[variant][k])
                << variant << ' ' << k;
        }
    }

    // Variants beyond the four act as a-u.
    EXPECT_EQ (RYX1FormantFilter (7).getName(), "Formant (a-u)");
    EXPECT_EQ (RYX1FormantFilter (7).getTargetQ (1), RYX1FormantFilter (3).getTargetQ (1));
}

TEST (RYX1FormantFilter, FullCutoffSitsOnTheTargetVowel)
{
    // A sine on the target's first formant passes its section at unit gain; the others add little.
    struct Case
    {
        int variant;
        float firstFormant;
    };

    for (const auto c : {Case{0, 400.0f}, Case{1, 250.0f}, Case{2, 400.0f}, Case{3, 350.0f}})
    {
        RYX1FormantFilter f (c.variant);
        EXPECT_NEAR (toneGain (f, 48000.0f, c.firstFormant, 20000.0f, 20.0f), 1.0f, 0.03f) << f.getName();
        EXPECT_NEAR (toneGain (f, 96000.0f, c.firstFormant, 20000.0f, 20.0f), 1.0f, 0.03f) << f.getName();
    }

    // At the lowest cutoff the vowel a: its first formant, 600 Hz.
    RYX1FormantFilter ae (0);
    EXPECT_NEAR (toneGain (ae, 48000.0f, 600.0f, 20.0f, 20.0f), 1.0f, 0.03f);
}

TEST (RYX1FormantFilter, ResonanceScalesTheSharpness)
{
    // 270 Hz against the 250 Hz formant of i (Q 6.0): the resonance sets Q to 3.0 or 9.0.
    RYX1FormantFilter ai (1);
    const auto bandPass = [] (double q) {
        const double x = 270.0 / 250.0 - 250.0 / 270.0;
        return (float) (1.0 / std::sqrt (1.0 + q * q * x * x));
    };

    EXPECT_NEAR (toneGain (ai, 48000.0f, 270.0f, 20000.0f, 0.025f), bandPass (3.0), 0.03f);
    EXPECT_NEAR (toneGain (ai, 48000.0f, 270.0f, 20000.0f, 40.0f), bandPass (9.0), 0.03f);
}

TEST (RYX1FormantFilter, ConstantInputIsRemoved)
{
    RYX1FormantFilter f (2);
    EXPECT_NEAR (dcGain (f, 48000.0f, 5000.0f, 20.0f, 0.5f), 0.0f, 1.0e-4f);
}
