/*
 * Checks the filter built from a mode: measured tone gains at the lowest resonance, unity DC gain
 * for mode 0 and none for modes 1 and 2 at any resonance, a resonant peak without
 * self-oscillation, one sample of latency, and linearity everywhere except a limit in the first
 * stage.
 */
#include "synth/filters/SallenKeyFilter.h"

#include "FilterTestSupport.h"

#include <gtest/gtest.h>

using namespace FilterTest;

TEST (SallenKeyFilter, ToneGainsAtTheLowestResonance)
{
    SallenKeyFilter lp (0), hp (1), bp (2);
    // At resonance 0.25 the response is heavily damped: at the cutoff it gives 0.26 for mode 0,
    // 0.71 for mode 1 and 0.36 for mode 2.
    expectToneGains (lp, 48000.0f,
                     {{50.0f, 1000.0f, 0.25f, 0.996f, 0.01f},
                      {1000.0f, 1000.0f, 0.25f, 0.26f, 0.03f},
                      {5000.0f, 1000.0f, 0.25f, 0.0013f, 0.05f}});
    expectToneGains (hp, 48000.0f,
                     {{50.0f, 1000.0f, 0.25f, 0.049f, 0.03f},
                      {200.0f, 1000.0f, 0.25f, 0.19f, 0.03f},
                      {1000.0f, 1000.0f, 0.25f, 0.71f, 0.01f},
                      {15000.0f, 1000.0f, 0.25f, 0.998f, 0.01f}});
    expectToneGains (bp, 48000.0f, {{1000.0f, 1000.0f, 0.25f, 0.36f, 0.02f}});
}

TEST (SallenKeyFilter, DcGainIsOneForLowPassAtAnyResonanceAndZeroOtherwise)
{
    SallenKeyFilter lp (0), hp (1), bp (2);
    for (float resonance : {0.25f, 10.0f, 40.0f})
    {
        EXPECT_NEAR (dcGain (lp, 48000.0f, 1000.0f, resonance), 1.0f, 1.0e-4f) << resonance;
        EXPECT_NEAR (dcGain (hp, 48000.0f, 1000.0f, resonance), 0.0f, 1.0e-4f) << resonance;
        EXPECT_NEAR (dcGain (bp, 48000.0f, 1000.0f, resonance), 0.0f, 1.0e-4f) << resonance;
    }
}

TEST (SallenKeyFilter, ResonancePeaksButNeverSelfOscillates)
{
    for (int mode : {0, 1, 2})
    {
        SallenKeyFilter f (mode);
        // In every mode, resonance 20 must lift the gain at the cutoff by more than 1.9 times.
        EXPECT_GT (toneGain (f, 48000.0f, 1000.0f, 1000.0f, 20.0f),
                   1.9f * toneGain (f, 48000.0f, 1000.0f, 1000.0f, 0.25f))
            << f.getName();
        EXPECT_LT (ringPeak (f, 48000.0f, 1000.0f, 40.0f), 1.0e-6f) << f.getName();
    }
}

TEST (SallenKeyFilter, ImpulseAppearsOneSampleLate)
{
    for (int mode : {0, 1, 2})
    {
        SallenKeyFilter f (mode);
        EXPECT_TRUE (startsOneSampleLate (f));
    }
}

TEST (SallenKeyFilter, FirstStageLimitIsTheOnlyNonLinearity)
{
    SallenKeyFilter lp (0);
    const auto stepResponse = [&lp] (float level) {
        // Preparing on each call starts every step from the same fresh state.
        lp.prepare (48000.0f);
        Signal s (256, level);
        run (lp, s, 1000.0f, 10.0f);
        return s;
    };

    // Small steps scale exactly; a loud one drives the first stage into its ±1 limit.
    const auto small = stepResponse (0.001f), smaller = stepResponse (0.0001f), loud = stepResponse (10.0f);
    // Steps of 0.001 and 0.0001 differ tenfold, so a linear filter must give outputs that are also
    // tenfold apart.
    for (size_t i = 0; i < small.size(); ++i)
        EXPECT_NEAR (small[i], 10.0f * smaller[i], 1.0e-6f) << i;
    // A step 10000 times the small one must reach less than half of 10000 times the small output
    // by sample 40.
    EXPECT_LT (loud[40], 0.5f * 10000.0f * small[40]);
}
