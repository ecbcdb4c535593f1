/*
 * Compares the three ladder modes with a linear four-pole model for small signals. It also checks
 * their DC gains and that self-oscillation starts once the feedback passes 4 and then holds a
 * steady level. The resonance maps to the feedback k as (resonance − 0.025) × 40 / 9 / 39.975.
 */
#include "synth/filters/MoogMystranFilter.h"

#include "FilterTestSupport.h"

#include <gtest/gtest.h>

using namespace FilterTest;

namespace
{
/** The linear four-pole ladder with feedback k, times the output gain √2. */
float ladderGain (int mode, double frequency, double cutoff, double k)
{
    // Mode 0 keeps the plain low-pass, mode 1 multiplies by s⁴ for a high-pass, and mode 2 by s²
    // for a band-pass. The feedback divides each by 1 + k times the low-pass.
    const double omega = warpedRatio (frequency, cutoff, 48000.0);
    const auto pole = onePole (omega);
    const auto lowPass = pole * pole * pole * pole;
    const auto s = std::complex<double> (0.0, omega);
    const auto shape = mode == 0 ? 1.0 : (mode == 1 ? s * s * s * s : s * s);
    return (float) (std::sqrt (2.0) * std::abs (shape * lowPass / (1.0 + k * lowPass)));
}
} // namespace

TEST (MoogMystranFilter, SmallSignalsFollowTheLinearLadder)
{
    for (int mode : {0, 1, 2})
    {
        MoogMystranFilter f (mode);
        for (float resonance : {0.25f, 10.0f})
        {
            // Maps 0.025 to 0 and 40 to 40 / 9, about 4.44. Resonance 0.25 gives 0.025 and 10
            // gives about 1.11.
            const double k = (resonance - 0.025) * 40.0 / 9.0 / 39.975;
            for (float frequency : {100.0f, 1000.0f, 5000.0f})
            {
                const float expected = ladderGain (mode, frequency, 1000.0, k);
                // The 1e-4 absolute floor covers tiny expected gains, such as the high-pass at 100
                // Hz, where 1% alone would be too strict.
                EXPECT_NEAR (toneGain (f, 48000.0f, frequency, 1000.0f, resonance, 0.001f), expected,
                             0.01f * expected + 1.0e-4f)
                    << f.getName() << ' ' << frequency << " Hz, resonance " << resonance;
            }
        }
    }
}

TEST (MoogMystranFilter, DcGain)
{
    MoogMystranFilter lp (0), hp (1), bp (2);
    // The ladder's DC gain is 1 / (1 + k), times √2; k = 0.025 at the lowest resonance.
    EXPECT_NEAR (dcGain (lp, 48000.0f, 1000.0f, 0.25f), 1.4142135f / 1.025f, 1.0e-3f);
    EXPECT_NEAR (dcGain (lp, 48000.0f, 1000.0f, 20.0f), 1.4142135f / (1.0f + 2.2208f), 1.0e-3f);
    // The high-pass and band-pass shapes carry powers of s, so their DC gain is zero.
    EXPECT_NEAR (dcGain (hp, 48000.0f, 1000.0f, 0.25f), 0.0f, 1.0e-3f);
    EXPECT_NEAR (dcGain (bp, 48000.0f, 1000.0f, 0.25f), 0.0f, 1.0e-3f);
}

TEST (MoogMystranFilter, SelfOscillatesAboveKOfFourAndStaysBounded)
{
    MoogMystranFilter lp (0);
    // Resonance 33 gives k ≈ 3.67, below 4, so the kick must have died out after a second.
    EXPECT_LT (ringPeak (lp, 48000.0f, 1000.0f, 33.0f), 1.0e-6f);

    // k = 4.44: a steady oscillation whose level the falling stage gains hold.
    const float afterOneSecond = ringPeak (lp, 48000.0f, 1000.0f, 40.0f, 1.0f);
    // After two seconds the level must match the one-second level within 0.02, showing the
    // oscillation neither grows nor fades.
    const float afterTwoSeconds = ringPeak (lp, 48000.0f, 1000.0f, 40.0f, 2.0f);
    EXPECT_GT (afterOneSecond, 0.15f);
    EXPECT_LT (afterOneSecond, 0.3f);
    EXPECT_NEAR (afterTwoSeconds, afterOneSecond, 0.02f);
}
