/*
 * Checks that the one-pole low-pass has unity DC gain and, from 100 Hz to 15 kHz, stays within
 * half a percent of the one-pole magnitude at the warpedRatio ratio, with resonance 0.25 or 40
 * alike.
 */
#include "synth/filters/TPTLP1Filter.h"

#include "FilterTestSupport.h"

#include <gtest/gtest.h>

using namespace FilterTest;

TEST (TPTLP1Filter, FollowsTheOnePoleResponseWhateverTheResonance)
{
    TPTLP1Filter f;
    EXPECT_NEAR (dcGain (f, 48000.0f, 1000.0f, 0.25f, 1.0f), 1.0f, 1.0e-5f);

    for (float resonance : {0.25f, 40.0f})
        for (float frequency : {100.0f, 1000.0f, 5000.0f, 15000.0f})
        {
            const auto expected = (float) std::abs (onePole (warpedRatio (frequency, 1000.0, 48000.0)));
            EXPECT_NEAR (toneGain (f, 48000.0f, frequency, 1000.0f, resonance), expected, 0.005f * expected)
                << frequency << " Hz, resonance " << resonance;
        }
}
