/*
 * Runs every model, through a suite instantiated once for each index, under stressing inputs and
 * settings: five sample rates, noise and a sine up to +40 dB with all controls at 0, 0.5 and 1,
 * silence and decaying bursts, one-sample versus whole-block processing, and NaN, infinite or
 * out-of-range rates and controls. Each test builds its models fresh with makeModel or create, so
 * no case sees another's state. finiteAndBounded reports the index and value of the first sample
 * that is not finite or exceeds its bound.
 */
#include "DistortionTestSupport.h"

#include <gtest/gtest.h>

using namespace DistortionTest;

namespace
{
constexpr double rates[] = {22050.0, 32000.0, 44100.0, 48000.0, 96000.0};
// Far above anything a stable model gives, far below a blow-up. The brassification model has no
// saturation (it delays its driven input), so its bound scales with drive and input.
constexpr float maxOutput = 1000.0f;

::testing::AssertionResult finiteAndBounded (const Signal& s, float bound)
{
    // Stops at the first bad sample so the failure message names it.
    for (size_t i = 0; i < s.size(); ++i)
        if (!std::isfinite (s[i]) || std::abs (s[i]) > bound)
            return ::testing::AssertionFailure() << "sample " << i << " is " << s[i];
    return ::testing::AssertionSuccess();
}

class DistortionRobustness : public ::testing::TestWithParam<int>
{
protected:
    // Read once at construction; the instantiation at the end supplies each index from 0 to count
    // - 1.
    const int index = GetParam();
};
} // namespace

TEST_P (DistortionRobustness, FiniteAndBoundedAtEveryRateUpToPlus40Decibels)
{
    for (double rate : rates)
    {
        // A quarter second at each rate, 5512 samples at 22050 Hz.
        const int n = (int) (rate * 0.25);
        const std::pair<const char*, Signal> inputs[] = {{"noise 0 dB", noise (1.0f, n)},
                                                         {"noise +40 dB", noise (100.0f, n)},
                                                         {"sine +40 dB", sine (110.0f, 100.0f, rate, n)}};
        for (float v : {0.0f, 0.5f, 1.0f})
        {
            // Every control at one position; the drive spans 0 .. 40 dB.
            const Controls c{std::pow (100.0f, v), v, v, v, v, v};
            for (const auto& [name, input] : inputs)
            {
                const float level = peak (input);
                // At controls 1 the drive is 100, so brass noise at +40 dB (peak near 100) gets a
                // bound of about 1000 × 2500; other models get 1000 times the input peak, and jmax
                // keeps at least 1000 for quiet inputs.
                const float bound = maxOutput * juce::jmax (1.0f, index == DistortionModels::brassification
                                                                      ? 0.25f * c.drive * level
                                                                      : level);
                auto model = makeModel (index, rate, c);
                // Blocks of 97 samples, which divides none of the lengths, so block edges fall at
                // varied positions.
                const auto [left, right] = run (*model, input, 97);
                const auto what = juce::String (name) + " at " + juce::String (rate) + " Hz, controls at " +
                                  juce::String (v);
                EXPECT_TRUE (finiteAndBounded (left, bound)) << what;
                EXPECT_TRUE (finiteAndBounded (right, bound)) << what;
            }
        }
    }
}

TEST_P (DistortionRobustness, SilenceStaysSilentAndTailsEnd)
{
    const juce::ScopedNoDenormals noDenormals; // as the plug-in's audio callback runs the chain
    for (double rate : {32000.0, 48000.0})
    {
        // Drive 10 is +20 dB.
        auto c = defaults (index, 10.0f);
        c.feedback = 0.1f; // below self-oscillation of every model
        c.resonance = 0.5f;
        auto model = makeModel (index, rate, c);

        const auto silent = run (*model, Signal ((size_t) rate / 2, 0.0f));
        EXPECT_LT (peak (silent.first), 0.02f) << rate;

        // 0.1 s of noise, then zeros up to two seconds; the last 0.1 s of each channel must have
        // decayed below 1e-4.
        auto burst = noise (1.0f, (int) rate / 10);
        burst.resize ((size_t) rate * 2, 0.0f);
        const auto out = run (*model, burst);
        EXPECT_LT (peak (out.first, out.first.size() - (size_t) rate / 10), 1.0e-4f) << rate;
        EXPECT_LT (peak (out.second, out.second.size() - (size_t) rate / 10), 1.0e-4f) << rate;
    }
}

TEST_P (DistortionRobustness, SingleSampleCallsMatchOneBlock)
{
    // The unit calls the model one sample at a time while a control is modulated.
    Controls c{4.0f, 0.4f, 0.6f, 0.3f, 0.7f, 0.4f};
    if (index == DistortionModels::tape)
        c.p2 = 0.0f; // no hiss: each model draws its own noise
    const auto input = sine (220.0f, 0.8f, 48000.0, 2000);
    auto whole = makeModel (index, 48000.0, c);
    auto single = makeModel (index, 48000.0, c);
    // One block of 2000 against 2000 single-sample calls; the outputs must match bit for bit, and
    // ASSERT stops at the first differing sample.
    const auto expected = run (*whole, input, (int) input.size());
    const auto got = run (*single, input, 1);
    for (size_t i = 0; i < input.size(); ++i)
    {
        ASSERT_EQ (got.first[i], expected.first[i]) << i;
        ASSERT_EQ (got.second[i], expected.second[i]) << i;
    }
}

TEST_P (DistortionRobustness, OutOfRangeControlsAreLimited)
{
    // Built without makeModel, so this is the state before any rate or reset is given.
    auto model = DistortionModels::create (index);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    model->setSampleRate (0.0);
    model->setSampleRate (nan);
    // Neither a zero nor a NaN rate changes the rate from 44100.
    EXPECT_EQ (model->getSampleRate(), 44100.0);
    // Drive infinite, feedback NaN, resonance -1, then the three parameters at 2, NaN and
    // -infinity: each must be limited to a usable value, as the checks below show.
    model->setParameters (inf, nan, -1.0f, 2.0f, nan, -inf);
    EXPECT_EQ (model->getFeedback(), 0.0f);
    EXPECT_EQ (model->getResonance(), 0.0f);
    EXPECT_EQ (model->getParameter (0), 1.0f);
    EXPECT_EQ (model->getParameter (1), 0.0f);
    EXPECT_EQ (model->getParameter (2), 0.0f);
    EXPECT_TRUE (std::isfinite (model->getDrive()));

    // Even after that, noise at full scale must give finite output under 1e6.
    const auto out = run (*model, noise (1.0f, 4096));
    EXPECT_TRUE (finiteAndBounded (out.first, 1.0e6f));
}

INSTANTIATE_TEST_SUITE_P (AllModels, DistortionRobustness,
                          ::testing::Range (0, (int) DistortionModels::count),
                          [] (const ::testing::TestParamInfo<int>& testInfo) {
                              // Test names take the capital letters of each short name, since
                              // gtest names allow no other punctuation.
                              return DistortionModels::create (testInfo.param)
                                  ->getShortName()
                                  .retainCharacters ("ABCDEFGHIJKLMNOPQRSTUVWXYZ")
                                  .toStdString();
                          });
