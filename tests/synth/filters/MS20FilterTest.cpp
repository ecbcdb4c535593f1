/*
 * Checks the MS20 model: unity DC gain up to resonance 20, and a two-pole low-pass at the lowest
 * resonance matched to the squared prewarped analogue one-pole. It also checks a one-sample delay
 * before the impulse response and the resonance where a kick keeps ringing.
 */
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
        // At the 1 kHz tone the warped ratio is 1, so the expected gain is |1 / (1 + j)|² = 0.5.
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
    EXPECT_TRUE (startsOneSampleLate (f));
}

TEST (MS20Filter, SelfOscillatesFromAboutThirtyUpward)
{
    MS20Filter f;
    // At 28 a kick dies below 1e-6 within a second; at 30 it still rings at 0.05 to 0.2; at 40 the
    // level lies between 0.39 and 0.45.
    expectRingPeaks (f, 48000.0f, 1000.0f,
                     {{28.0f, 0.0f, 1.0e-6f}, {30.0f, 0.05f, 0.2f}, {40.0f, 0.39f, 0.45f}});
}
