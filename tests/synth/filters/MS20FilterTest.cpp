#include "synth/filters/MS20Filter.h"

#include "FilterTestSupport.h"

#include <gtest/gtest.h>

using namespace FilterTest;

TEST (MS20Filter, DcGainIsOneBelowSelfOscillation)
{
    MS20Filter f;
    for (float resonance : {0.25f, 10.0f, 20.0f})
        EXPECT_NEAR (dcGain (f, 48000.0f, 1000.0f, resonance), 1.0f, 1.0e-4f) << resonance;
}

TEST (MS20Filter, LowPassesTwoPolesAtTheLowestResonance)
{
    MS20Filter f;
    for (float frequency : {100.0f, 1000.0f, 5000.0f})
    {
        const auto pole = onePole (warpedRatio (frequency, 1000.0, 48000.0));
        const auto expected = (float) std::abs (pole * pole);
        EXPECT_NEAR (toneGain (f, 48000.0f, frequency, 1000.0f, 0.25f, 0.001f), expected, 0.03f * expected)
            << frequency << " Hz";
    }

    // The resonance raises the cutoff region.
    EXPECT_GT (toneGain (f, 48000.0f, 1000.0f, 1000.0f, 20.0f, 0.001f), 1.4f);
}

TEST (MS20Filter, ImpulseAppearsOneSampleLate)
{
    MS20Filter f;
    const auto response = impulseResponse (f, 48000.0f, 5000.0f, 0.25f, 4);
    EXPECT_EQ (response[0], 0.0f);
    EXPECT_GT (response[1], 0.0f);
}

TEST (MS20Filter, SelfOscillatesFromAboutThirtyUpward)
{
    struct Case
    {
        float resonance, minPeak, maxPeak;
    };

    MS20Filter f;
    for (const auto c : {Case{28.0f, 0.0f, 1.0e-6f}, Case{30.0f, 0.05f, 0.2f}, Case{40.0f, 0.39f, 0.45f}})
    {
        const float peak = ringPeak (f, 48000.0f, 1000.0f, c.resonance);
        EXPECT_GE (peak, c.minPeak) << c.resonance;
        EXPECT_LE (peak, c.maxPeak) << c.resonance;
    }
}
