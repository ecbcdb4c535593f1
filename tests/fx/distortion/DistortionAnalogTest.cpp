/*
 * Checks the analog-style and dynamics models against the numbers they are built to: rest point
 * and polarity, makeup gain, filter corners, DC blocking, the diode solution table and clip level,
 * tape level corners, makeup and hiss, a one-sample delay, compression ratio and limiting. Each
 * model comes from makeModel with explicit Controls (drive, feedback, resonance, p1 to p3) and is
 * fed sine, noise or constant signals through run, which processes both channels in 256-sample
 * blocks. Results are measured with peak, rms and amplitudeAt after a settling span. Tests that
 * read internals downcast the Distortion to its concrete class, so they rely on create returning
 * that class for the index.
 */
#include "DistortionTestSupport.h"
#include "fx/distortion/DistortionDiodeClipper.h"
#include "fx/distortion/DistortionHighGain.h"
#include "fx/distortion/DistortionTapeV1.h"
#include "fx/distortion/DistortionTubeDrive.h"

#include <gtest/gtest.h>

using namespace DistortionTest;

namespace
{
// Builds a fresh model for each call so no earlier state leaks in, plays half a second of sine and
// measures the tone over the last quarter second only, dividing by the input amplitude for a
// linear gain; at 48 kHz that is 24000 samples, measured from 12000. The default 1e-3 amplitude
// keeps nonlinear stages near their small-signal behaviour.
float gainAt (int index, const Controls& c, float frequency, double rate, float amplitude = 1.0e-3f)
{
    auto model = makeModel (index, rate, c);
    // The cast applies to rate before the division: 48000.0 gives 24000 samples, 44100.0 gives
    // 22050.
    const auto out = run (*model, sine (frequency, amplitude, rate, (int) rate / 2)).first;
    return amplitudeAt (out, frequency, rate, (size_t) rate / 4) / amplitude;
}

float decibels (float gain)
{
    // A gain of 0.5 gives about -6.02 dB; a zero gain gives negative infinity from log10.
    return 20.0f * std::log10 (gain);
}
} // namespace

TEST (TriodeWarmer, RestsAtItsOperatingPointAndKeepsThePolarity)
{
    constexpr double rate = 48000.0;
    auto model = makeModel (DistortionModels::tubeDrive, rate, defaults (DistortionModels::tubeDrive));
    // Half a second of silence: the first half may move up to 0.02 while the stage settles, the
    // second half must stay under 1e-3.
    const auto silent = run (*model, Signal (24000, 0.0f)).first;
    EXPECT_LT (peak (silent), 0.02f);
    EXPECT_LT (peak (silent, 12000), 1.0e-3f);

    // The stage inverts, the output turns it back: a small slow sine keeps its sign.
    model->reset();
    // Twenty periods of 200 Hz; the correlation below starts at sample 2400 to skip the settling
    // half.
    const auto in = sine (200.0f, 0.01f, rate, 4800);
    const auto out = run (*model, in).first;
    double correlation = 0.0;
    for (size_t i = 2400; i < in.size(); ++i)
        correlation += in[i] * out[i];
    EXPECT_GT (correlation, 0.0);

    // 12 dB of makeup at 0 dB of drive, none from 12 dB of drive up.
    auto& tube = dynamic_cast<DistortionTubeDrive&> (*model);
    // 3.981 is 10^(12/20), the linear form of 12 dB.
    EXPECT_NEAR (tube.getMakeupGain(), 3.981f, 0.001f);
    // A drive of 4 is about 12.04 dB, just at the point where the makeup reaches unity.
    model->setParameters (4.0f, 0.0f, 0.0f, 0.0f, 0.5f, 1.0f);
    // The makeup is read only after one processed sample, so the new drive has to be taken in by
    // processing.
    run (*model, Signal (1, 0.0f));
    EXPECT_EQ (tube.getMakeupGain(), 1.0f);
}

TEST (TriodeWarmer, ChangingTheTubeRestartsTheStage)
{
    auto model = makeModel (DistortionModels::tubeDrive, 44100.0, {2.0f, 0.5f, 0.5f, 0.0f, 0.5f, 1.0f});
    auto& tube = dynamic_cast<DistortionTubeDrive&> (*model);
    // Noise fills the stage's state first, so the silent run below shows that the tube change
    // cleared it.
    run (*model, noise (0.5f, 4096));
    // Tube at 1 selects the last of the three choices, index 2; at 0 it selects index 0.
    EXPECT_EQ (tube.getTubeIndex(), 2);

    model->setParameters (2.0f, 0.5f, 0.5f, 0.0f, 0.5f, 0.0f);
    const auto out = run (*model, Signal (2048, 0.0f)).first;
    EXPECT_EQ (tube.getTubeIndex(), 0);
    EXPECT_LT (peak (out), 0.02f); // comb cleared, stage at the 12AU7's rest
}

TEST (GuitarCombo, BoundedWithoutDcAndCornersAsTheTextReads)
{
    constexpr double rate = 48000.0;
    auto c = defaults (DistortionModels::highGain, 100.0f);
    auto model = makeModel (DistortionModels::highGain, rate, c);
    // Drive 100 is +40 dB, and noise at amplitude 100 adds another 40 dB, yet the peak stays under
    // 1.
    EXPECT_LT (peak (run (*model, noise (100.0f, 48000)).first), 1.0f);

    model->reset();
    // One second of constant 0.5: the last sample near zero shows the stages block DC.
    const auto dc = run (*model, Signal (48000, 0.5f)).first;
    EXPECT_LT (std::abs (dc.back()), 0.01f);

    // Three stages each a first-order high-pass at the "HP" text's frequency: -9 dB there.
    for (float hp : {0.0f, 0.5f})
    {
        const float corner = DistortionHighGain::stageCorner (hp);
        const Controls small{1.0f, 0.0f, 0.0f, hp, 0.5f, 0.5f};
        // At eight times the corner each first-order stage loses about 0.07 dB, about 0.2 dB for
        // three, inside the 1 dB tolerance; the 1e-5 amplitude keeps the high-gain stages linear.
        const float passband = gainAt (DistortionModels::highGain, small, corner * 8.0f, rate, 1.0e-5f);
        const float atCorner = gainAt (DistortionModels::highGain, small, corner, rate, 1.0e-5f);
        EXPECT_NEAR (decibels (atCorner / passband), -9.0f, 1.0f) << hp;
    }
}

TEST (DiodeClipper, SolutionTable)
{
    using D = DistortionDiodeClipper;
    const float step = 0.122184664f;
    // solve is odd and flips the sign: opposite inputs give opposite outputs.
    EXPECT_NEAR (D::solve (-122.184662f), 0.806338f, 1.0e-5f);
    EXPECT_NEAR (D::solve (122.184662f), -0.806338f, 1.0e-5f);
    // Inputs far past 123 give the same value as 123, so the input is limited before the lookup.
    EXPECT_EQ (D::solve (1.0e6f), D::solve (123.0f));
    EXPECT_NEAR (D::solve (-step), 0.12215133f, 1.0e-6f);
    EXPECT_EQ (D::solve (0.0f), 0.0f); // silence stays silent
    // A central difference across zero: the slope there is close to -1.
    EXPECT_NEAR ((D::solve (1.0e-3f) - D::solve (-1.0e-3f)) / 2.0e-3f, -0.99972725f, 1.0e-4f);
}

TEST (DiodeClipper, PassesSmallSignalsAndSaturatesLargeOnes)
{
    constexpr double rate = 44100.0;
    const Controls neutral = defaults (DistortionModels::diodeClipper);
    EXPECT_NEAR (gainAt (DistortionModels::diodeClipper, neutral, 400.0f, rate), 1.0f, 0.01f);

    // The RC corner: 1 / (2 pi 2200 Ω 10 nF), near 7.2 kHz where the step's warping and the
    // tone low-pass add a little; a quarter of it with "Shape" at 1 (40 nF).
    const float corner = 1.0f / (juce::MathConstants<float>::twoPi * 2200.0f * 1.0e-8f);
    const float atCorner = decibels (gainAt (DistortionModels::diodeClipper, neutral, corner, rate));
    EXPECT_LT (atCorner, -3.0f);
    EXPECT_GT (atCorner, -6.0f);
    auto shaped = neutral;
    shaped.p3 = 1.0f;
    EXPECT_NEAR (decibels (gainAt (DistortionModels::diodeClipper, shaped, corner / 4.0f, rate)), -3.0f,
                 0.5f);

    auto loud =
        makeModel (DistortionModels::diodeClipper, rate, defaults (DistortionModels::diodeClipper, 100.0f));
    // Drive +40 dB; 8820 samples are 0.2 s and the peak is taken over the last 0.1 s. The bounds
    // bracket the 0.806338 magnitude that solve gives at the end of its range.
    const float top = peak (run (*loud, sine (100.0f, 1.0f, rate, 8820)).first, 4410);
    EXPECT_GT (top, 0.75f);
    EXPECT_LT (top, 0.82f);
}

TEST (TapeSaturation, LevelCornerMakeupAndHiss)
{
    // 0.3 is about -10.5 dB.
    EXPECT_EQ (DistortionTapeV1::levelCorner (0.3f, 0.5f), 20000.0f); // below -10 dB
    EXPECT_NEAR (DistortionTapeV1::levelCorner (1.0f, 0.5f), 9000.0f, 1.0f);
    EXPECT_NEAR (DistortionTapeV1::levelCorner (1.0f, 1.0f), 13500.0f, 1.0f);
    // A huge level with the second argument at 0 lands exactly on 100, so the result is limited
    // there.
    EXPECT_EQ (DistortionTapeV1::levelCorner (1000.0f, 0.0f), 100.0f);

    // The makeup takes back half the drive in decibels: 40 dB of drive gains 20 dB on small signals.
    constexpr double rate = 48000.0;
    // The tape's default Hiss is 0, so no noise enters these measurements; 1e-5 keeps the curve
    // linear.
    const float unity =
        gainAt (DistortionModels::tape, defaults (DistortionModels::tape, 1.0f), 1000.0f, rate, 1.0e-5f);
    const float driven =
        gainAt (DistortionModels::tape, defaults (DistortionModels::tape, 100.0f), 1000.0f, rate, 1.0e-5f);
    EXPECT_NEAR (decibels (driven / unity), 20.0f, 0.1f);

    // Hiss is one value for both channels; every uniform pair gives a finite deviate.
    auto c = defaults (DistortionModels::tape);
    c.p2 = 1.0f;
    auto model = makeModel (DistortionModels::tape, rate, c);
    const auto [left, right] = run (*model, Signal (48000, 0.0f));
    // Exact equality of the whole vectors: both channels receive the same hiss sample by sample.
    EXPECT_EQ (left, right);
    EXPECT_GT (rms (left), 1.0e-4f);
    // 0 and the largest float below 1 are the ends of a uniform draw; the deviate must stay finite
    // at both.
    for (float u1 : {0.0f, 0.5f, 0.99999994f})
        EXPECT_TRUE (std::isfinite (DistortionTapeV1::gaussian (u1, 0.25f))) << u1;
}

TEST (Brassification, AmountZeroDelaysByOneSample)
{
    constexpr double rate = 96000.0;
    auto model = makeModel (DistortionModels::brassification, rate, {1.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f});
    const auto in = sine (50.0f, 0.5f, rate, 4800);
    const auto out = run (*model, in).first;
    // Spot checks every 97 samples from 100: each output is a quarter of the previous input
    // sample.
    for (size_t i = 100; i < in.size(); i += 97)
        EXPECT_NEAR (out[i], 0.25f * in[i - 1], 1.0e-3f) << i;
}

TEST (DistortionCompressor, TwentyToOneAtTheLowestThreshold)
{
    // Drive 0 dB: threshold -40 dB; a 0 dB sine settles near -38 dB of gain, -19 dB after makeup.
    constexpr double rate = 48000.0;
    auto model = makeModel (DistortionModels::compressor, rate, {1.0f, 0.0f, 0.0f, 1.0f, 0.2f, 0.0f});
    // Two seconds of sine; the level is measured over the second second so the gain has settled.
    const auto out = run (*model, sine (1000.0f, 1.0f, rate, 96000)).first;
    EXPECT_NEAR (decibels (amplitudeAt (out, 1000.0f, rate, 48000)), -19.0f, 1.5f);

    // Ratio 1:1 leaves the signal alone.
    model = makeModel (DistortionModels::compressor, rate, {1.0f, 0.0f, 0.0f, 0.0f, 0.2f, 0.0f});
    EXPECT_NEAR (amplitudeAt (run (*model, sine (1000.0f, 0.5f, rate, 9600)).first, 1000.0f, rate, 4800),
                 0.5f, 0.001f);
}

TEST (DistortionLimiter, HoldsTheDrivenLevelAtFullScale)
{
    constexpr double rate = 48000.0;
    auto model = makeModel (DistortionModels::limiter, rate, {1.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.2f});
    const auto quiet = run (*model, sine (500.0f, 0.5f, rate, 9600)).first;
    EXPECT_NEAR (amplitudeAt (quiet, 500.0f, rate, 4800), 0.5f * 0.99999f, 1.0e-3f);

    // Drive 100 lifts the 0.5 sine to 50; the output must never exceed 1, and over its second half
    // must reach above 0.9.
    model = makeModel (DistortionModels::limiter, rate, {100.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.2f});
    const auto loud = run (*model, sine (500.0f, 0.5f, rate, 48000)).first;
    EXPECT_LE (peak (loud), 1.0f);
    EXPECT_GT (peak (loud, 24000), 0.9f);
}
