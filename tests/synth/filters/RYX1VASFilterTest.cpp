/*
 * Checks the filter built from a mode (0 to 3) and a saturation flag: DC gain, tone gains near a 1
 * kHz cutoff, mode 3 as the exact sum of modes 0 and 1, the static saturate curve, and ringing
 * that grows with resonance yet dies away.
 */
#include "synth/filters/RYX1VASFilter.h"

#include "FilterTestSupport.h"

#include <gtest/gtest.h>

using namespace FilterTest;

namespace
{
// Maps resonance linearly from 0.025..40 onto damping from 1 down to 0.03, so 0.25 gives about
// 0.9945.
float dampingFor (float resonance)
{
    return 1.0f - 0.97f * (resonance - 0.025f) / 39.975f;
}
} // namespace

TEST (RYX1VASFilter, DcGainIsTheInputGainForLowPassAndNotch)
{
    for (int mode : {0, 1, 2, 3})
        for (float resonance : {0.25f, 40.0f})
        {
            RYX1VASFilter f (mode, false);
            // Modes 0 and 3 pass DC scaled by √damping, so full resonance lowers it to 0.173.
            // Modes 1 and 2 block it.
            const float expected = mode == 0 || mode == 3 ? std::sqrt (dampingFor (resonance)) : 0.0f;
            EXPECT_NEAR (dcGain (f, 48000.0f, 1000.0f, resonance), expected, 1.0e-3f)
                << f.getName() << ' ' << resonance;
        }

    EXPECT_NEAR (std::sqrt (dampingFor (40.0f)), 0.1732f, 1.0e-4f);
}

TEST (RYX1VASFilter, ToneGainsFollowTheStateVariableResponse)
{
    RYX1VASFilter lp (0, false), bp (2, false), notch (3, false);
    const float q20 = dampingFor (20.0f);
    const float q025 = dampingFor (0.25f);

    // At the cutoff the low-pass and band-pass give √q / q; far above it the low-pass falls 12 dB an octave.
    expectToneGains (lp, 48000.0f,
                     {{1000.0f, 1000.0f, 20.0f, 1.0f / std::sqrt (q20), 0.01f},
                      {5000.0f, 1000.0f, 0.25f, std::sqrt (q025) / 24.0f, 0.02f},
                      {100.0f, 1000.0f, 0.25f, std::sqrt (q025), 0.01f}});
    expectToneGains (bp, 48000.0f, {{1000.0f, 1000.0f, 20.0f, 1.0f / std::sqrt (q20), 0.01f}});
    EXPECT_LT (toneGain (notch, 48000.0f, 1000.0f, 1000.0f, 0.25f), 0.05f);
}

TEST (RYX1VASFilter, NotchIsLowPassPlusHighPass)
{
    RYX1VASFilter lp (0, true), hp (1, true), notch (3, true);
    auto a = sine (700.0f, 48000.0f, 512, 0.8f), b = a, c = a;
    for (auto* f : {&lp, &hp, &notch})
        f->prepare (48000.0f);
    run (lp, a, 1000.0f, 30.0f);
    run (hp, b, 1000.0f, 30.0f);
    run (notch, c, 1000.0f, 30.0f);

    // The check is exact equality: the notch must be the float sum of the two outputs, not merely
    // close to it.
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ (c[i], a[i] + b[i]) << i;
}

TEST (RYX1VASFilter, SaturationCurve)
{
    struct Case
    {
        float in, out;
    };

    // The curve is the identity up to 0.125, bends to 0.6702 at 1, and gives 0.5625 for every
    // tested input above 1. Negative inputs mirror it.
    for (const auto c : {Case{0.1f, 0.1f}, Case{0.125f, 0.125f}, Case{0.5f, 0.4625f}, Case{1.0f, 0.6702f},
                         Case{1.01f, 0.5625f}, Case{50.0f, 0.5625f}})
    {
        EXPECT_NEAR (RYX1VASFilter::saturate (c.in), c.out, 1.0e-4f) << c.in;
        EXPECT_NEAR (RYX1VASFilter::saturate (-c.in), -c.out, 1.0e-4f) << c.in;
    }
    // Zero in gives positive zero out, even when the input is negative zero.
    EXPECT_FALSE (std::signbit (RYX1VASFilter::saturate (-0.0f)));
}

TEST (RYX1VASFilter, RingsAtFullResonanceWithoutSelfOscillating)
{
    for (int mode : {0, 1, 2, 3})
        for (bool saturated : {false, true})
        {
            RYX1VASFilter f (mode, saturated);
            // At resonance 40 the ring is more than 100 times that at 0.25, yet the kick in the
            // last call still decays below 1e-6.
            EXPECT_GT (ringPeak (f, 48000.0f, 1000.0f, 40.0f, 0.02f, 0.005f),
                       100.0f * ringPeak (f, 48000.0f, 1000.0f, 0.25f, 0.02f, 0.005f))
                << f.getName();
            EXPECT_LT (ringPeak (f, 48000.0f, 1000.0f, 40.0f, 1.0f), 1.0e-6f) << f.getName();
        }
}
