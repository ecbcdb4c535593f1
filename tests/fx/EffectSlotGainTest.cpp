// The slot's two gain controls around each modulation and dynamics unit: labelled in dB, they
// follow the dB law, and at their minimum (shown "-inf") the unit is silent, whatever it does to
// the signal in between. The expander alone mixes in its dry signal without the input gain: its
// input gain at the minimum silences what it adds, and the dry share passes.

#include "fx/EffectHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace
{
constexpr double rate = 48000.0;
constexpr int inputIndex = 0, outputIndex = 2; // the harness's order of the slot's controls

juce::AudioBuffer<float> loudNoise()
{
    std::mt19937 rng (11);
    std::uniform_real_distribution<float> dist (-1.0f, 1.0f);
    juce::AudioBuffer<float> input (2, (int) (0.3 * rate));
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < input.getNumSamples(); ++i)
            input.setSample (c, i, dist (rng));
    return input;
}

class EffectSlotGain : public ::testing::TestWithParam<FxType>
{
protected:
    /** Loud noise through a fresh unit whose gain control starts at plainDecibels. The ensemble's
        LFOs start at random phases, so it runs dry where two renders are compared. */
    juce::AudioBuffer<float> renderWithGain (int gainIndex, float plainDecibels, bool comparable = false)
    {
        harness.use (GetParam(), rate, 256);
        auto& gain = harness.control (gainIndex);
        gain.setValue (gain.convertTo0to1 (plainDecibels));
        if (comparable && GetParam() == FxTypes::ensemble)
            harness.control (1).setValue (0.0f);
        harness.prepareAgain(); // the glides start where the controls are
        return harness.render (input);
    }

    const juce::AudioBuffer<float> input = loudNoise();
    EffectHarness harness;
};
} // namespace

TEST_P (EffectSlotGain, EitherGainAtItsMinimumSilencesTheUnit)
{
    for (int gainIndex : {inputIndex, outputIndex})
    {
        SCOPED_TRACE (EffectHarness::controlName (gainIndex).toStdString());
        const auto out = renderWithGain (gainIndex, harness.control (gainIndex).minValue);
        EXPECT_EQ (harness.control (gainIndex).getCurrentValueAsText(), "-inf");
        const float dryShare = GetParam() == FxTypes::expander && gainIndex == inputIndex
                                   ? 1.0f - harness.control (1).getValue()
                                   : 0.0f;
        // A new expander glides its mix and output gain up from nothing over a tenth of a second.
        const int from = dryShare > 0.0f ? (int) (0.15 * rate) : 0;
        for (int c = 0; c < 2; ++c)
            for (int i = from; i < out.getNumSamples(); ++i)
                ASSERT_NEAR (out.getSample (c, i), dryShare * input.getSample (c, i), dryShare * 1.0e-6f)
                    << c << ", " << i;
    }
}

TEST_P (EffectSlotGain, TheOutputGainFollowsTheDecibelLaw)
{
    // The output gain is the last stage: -6 dB scales the whole render by 10^(-6/20).
    const auto unity = renderWithGain (outputIndex, 0.0f, true);
    const auto lower = renderWithGain (outputIndex, -6.0f, true);
    const float factor = juce::Decibels::decibelsToGain (-6.0f);
    ASSERT_GT (unity.getRMSLevel (0, 0, unity.getNumSamples()), 0.01f);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < unity.getNumSamples(); ++i)
        {
            const float expected = factor * unity.getSample (c, i);
            ASSERT_NEAR (lower.getSample (c, i), expected, 1.0e-4f * std::abs (expected) + 1.0e-6f)
                << c << ", " << i;
        }
}

INSTANTIATE_TEST_SUITE_P (Units, EffectSlotGain,
                          ::testing::Values (FxTypes::chorus, FxTypes::phaser, FxTypes::ensemble,
                                             FxTypes::disperser, FxTypes::comp, FxTypes::limiter,
                                             FxTypes::volumeShaper, FxTypes::expander, FxTypes::multiComp,
                                             FxTypes::multiLimiter),
                          [] (const ::testing::TestParamInfo<FxType>& testInfo) {
                              return getFxTypeName (testInfo.param).removeCharacters (" .").toStdString();
                          });
