/*
 * Compares the two-pole filter's modes with analogue two-pole magnitudes: mode 0 against the
 * low-pass, 1 against the high-pass and 2 against the band-pass, with the saturated flag on or
 * off. Small signals must match within one percent, and DC must pass only the low-pass. A level-10
 * sine must stay bounded when saturation is on, while the plain low-pass passes that level at gain
 * 1.
 */
#include "synth/filters/TPTLP2Filter.h"

#include "FilterTestSupport.h"

#include <gtest/gtest.h>

using namespace FilterTest;

namespace
{
/** The analogue two-pole responses with quality factor q at Ω relative to the cutoff. */
struct TwoPole
{
    double lowPass, highPass, bandPass;
};

TwoPole twoPole (double omega, double q)
{
    // The denominator is 1 − Ω² + jΩ/q. At Ω = 1 and q = 40 its magnitude is 1/40, so the
    // band-pass magnitude Ω/|d| is 40, the peak checked below.
    const auto d = std::complex<double> (1.0 - omega * omega, omega / q);
    return {1.0 / std::abs (d), omega * omega / std::abs (d), omega / std::abs (d)};
}
} // namespace

TEST (TPTLP2Filter, SmallSignalsFollowTheTwoPoleResponses)
{
    struct Case
    {
        int mode;
        bool saturated;
        float resonance;
    };

    // Each case gives the mode, the saturated flag and the resonance, and that resonance is also
    // the q of the expected response.
    for (const auto c : {Case{0, false, 0.7071f}, Case{0, true, 0.7071f}, Case{1, true, 3.0f},
                         Case{2, true, 3.0f}, Case{2, true, 0.5f}})
    {
        TPTLP2Filter f (c.mode, c.saturated);

        for (float frequency : {200.0f, 1000.0f, 4000.0f})
        {
            const auto r = twoPole (warpedRatio (frequency, 1000.0, 48000.0), c.resonance);
            const auto expected = (float) (c.mode == 0 ? r.lowPass : (c.mode == 1 ? r.highPass : r.bandPass));
            EXPECT_NEAR (toneGain (f, 48000.0f, frequency, 1000.0f, c.resonance, 0.001f), expected,
                         0.01f * expected)
                << f.getName() << ' ' << frequency << " Hz";
        }
    }
}

TEST (TPTLP2Filter, DcGainIsOneForLowPassAndZeroForTheOthers)
{
    TPTLP2Filter lp12 (0, false), hp12t (1, true), bp12t (2, true);
    EXPECT_NEAR (dcGain (lp12, 48000.0f, 1000.0f, 0.7071f), 1.0f, 1.0e-4f);
    EXPECT_NEAR (dcGain (hp12t, 48000.0f, 1000.0f, 0.7071f), 0.0f, 1.0e-4f);
    EXPECT_NEAR (dcGain (bp12t, 48000.0f, 1000.0f, 0.7071f), 0.0f, 1.0e-4f);
}

TEST (TPTLP2Filter, BandPassPeaksAtTheResonanceUntilTheStatesSaturate)
{
    TPTLP2Filter bp12t (2, true);
    // At the cutoff, a 0.0001-level tone should rise to q = 40 times its level, within one
    // percent.
    EXPECT_NEAR (toneGain (bp12t, 48000.0f, 1000.0f, 1000.0f, 40.0f, 0.0001f), 40.0f, 0.4f);

    // A loud tone: the saturated states hold the output near ±1 instead of 40 times the input.
    bp12t.prepare (48000.0f);
    auto loud = sine (1000.0f, 48000.0f, 24000, 1.0f);
    run (bp12t, loud, 1000.0f, 40.0f);
    EXPECT_LT (peakOf (loud), 2.0f);
}

TEST (TPTLP2Filter, SaturatedStatesBoundALoudInputThatThePlainLowPassPassesLinearly)
{
    TPTLP2Filter lp12 (0, false), lp12t (0, true);
    // A level-10 tone at 100 Hz still passes at gain 1 through the unsaturated low-pass, which
    // sets up the contrast with the saturated run below.
    EXPECT_NEAR (toneGain (lp12, 48000.0f, 100.0f, 1000.0f, 0.7071f, 10.0f), 1.0f, 0.01f);

    lp12t.prepare (48000.0f);
    auto loud = sine (100.0f, 48000.0f, 24000, 10.0f);
    run (lp12t, loud, 1000.0f, 0.7071f);
    EXPECT_LT (peakOf (loud), 1.5f);
}
