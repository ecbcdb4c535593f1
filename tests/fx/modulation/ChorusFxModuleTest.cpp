#include "fx/modulation/ChorusFxModule.h"
#include "fx/EffectHarness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
ChorusFxModule& chorusOf (EffectHarness& h)
{
    return *dynamic_cast<ChorusFxModule*> (h.unit());
}

/** Sets a control to the normalised value of a plain value of the unit parameter behind it. */
void setPlain (FloatParameterMod& control, const FloatParameter& unitParameter, float plain)
{
    control.setValue (unitParameter.convertTo0to1 (plain));
}
} // namespace

TEST (ChorusUnit, ControlsReachTheModel)
{
    EffectHarness harness (FxTypes::chorus, 44100.0, 256);
    juce::AudioBuffer<float> block (2, 256);
    block.clear();
    harness.render (block);

    // A new chorus at 44.1 kHz: about 1 ms to 30 ms, 0.33 Hz, feedback 0.049, branch at -40 dB.
    const auto& model = chorusOf (harness).getChorus();
    EXPECT_NEAR (model.getMinDelay(), 44.1f * 4094.0f / 4096.0f, 0.05f);
    EXPECT_NEAR (model.getMaxDelay(), 30.0f * 44.1f * 4094.0f / 4096.0f, 0.1f);
    EXPECT_NEAR (model.getLfoRate(), 0.33f, 1e-4f);
    EXPECT_NEAR (model.getFeedback(), 0.049f, 1e-4f);
    EXPECT_NEAR (model.getHighPassGain(), 0.01f, 1e-5f);
    EXPECT_NEAR (model.getParameterValue (EffectDimensionMod::cutoffIndex), 26.0, 0.01);
    EXPECT_FLOAT_EQ (model.getDryGain(), 0.0f);
    EXPECT_FLOAT_EQ (model.getWetGain(), 1.0f);

    // At 96 kHz the longest depth is held at the line's 4094 samples; -80 dB switches the branch off.
    harness.use (FxTypes::chorus, 96000.0, 256);
    auto& unit = chorusOf (harness);
    harness.control (3 + 1).setValue (1.0f);
    setPlain (harness.control (3 + 4), *unit.hpVolParam, -80.0f);
    harness.render (block);
    EXPECT_FLOAT_EQ (unit.getChorus().getMaxDelay(), 4094.0f);
    EXPECT_EQ (unit.getChorus().getHighPassGain(), 0.0f);
}

TEST (ChorusUnit, SweepsItsDelayBetweenTheTwoDelaysAtTheRate)
{
    // One channel, wet only, no feedback and no cross branch: an impulse every 1200 samples comes
    // back after the tap's current delay.
    constexpr double rate = 48000.0;
    EffectHarness harness (FxTypes::chorus, rate, 256);
    auto& unit = chorusOf (harness);
    setPlain (harness.control (3 + 0), *unit.rateParam, 2.0f);
    setPlain (harness.control (3 + 1), *unit.depthParam, 10.0f);
    setPlain (harness.control (3 + 2), *unit.minDelayParam, 2.0f);
    harness.control (3 + 3).setValue (0.5f); // 0 % feedback
    harness.control (3 + 4).setValue (0.0f); // -80 dB: branch off
    harness.control (1).setValue (1.0f);
    harness.prepareAgain();

    constexpr int spacing = 1200, numImpulses = 80; // two seconds
    juce::AudioBuffer<float> input (2, spacing * numImpulses);
    input.clear();
    for (int k = 0; k < numImpulses; ++k)
        input.setSample (0, k * spacing, 1.0f);
    const auto out = harness.render (input);

    std::vector<double> delays;
    for (int k = 0; k < numImpulses; ++k)
    {
        int best = 0;
        for (int d = 1; d < spacing; ++d)
            if (std::abs (out.getSample (0, k * spacing + d)) >
                std::abs (out.getSample (0, k * spacing + best)))
                best = d;
        delays.push_back (best);
    }

    // 2 ms and 10 ms at 48 kHz: 96 and 480 samples (scaled by 4094/4096, plus one).
    const auto [lo, hi] = std::minmax_element (delays.begin() + 2, delays.end());
    EXPECT_NEAR (*lo, 97.0, 16.0);
    EXPECT_NEAR (*hi, 481.0, 16.0);

    // The delay crosses its middle upwards once per LFO cycle: every half second.
    const double middle = 0.5 * (*lo + *hi);
    std::vector<double> crossings;
    for (size_t k = 3; k < delays.size(); ++k)
        if (delays[k - 1] < middle && delays[k] >= middle)
        {
            const double t = (middle - delays[k - 1]) / (delays[k] - delays[k - 1]);
            crossings.push_back (((double) k - 1.0 + t) * spacing / rate);
        }
    ASSERT_GE (crossings.size(), 3u);
    const double period = (crossings.back() - crossings.front()) / (double) (crossings.size() - 1);
    EXPECT_NEAR (period, 0.5, 0.01);
}

TEST (ChorusModel, MixFeedbackAndBranchFollowTheTable)
{
    // clang-format off
    struct Case { float feedback, mix, hpfOut; float expectFeedback, expectDry, expectWet, expectBranch; };
    const Case cases[] = {
        {0.5f, 0.5f, 0.0f,   0.0f,   1.0f, 1.0f, 0.0f},
        {0.0f, 1.0f, 1.0f,   -0.98f, 0.0f, 1.0f, 1.0f},
        {1.0f, 0.0f, 0.5f,   0.98f,  1.0f, 0.0f, 1.0e-2f},
        {0.25f, 0.75f, 0.25f, -0.49f, 0.5f, 1.0f, 1.0e-3f},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        EffectDimensionMod m;
        m.setSampleRate (48000.0);
        m.setParameterValue (EffectDimensionMod::feedbackIndex, -100.0 + 200.0 * c.feedback);
        m.setParameterValue (EffectDimensionMod::dryWetIndex, 100.0 * c.mix);
        m.setParameterValue (EffectDimensionMod::hpfOutIndex, -80.0 + 80.0 * c.hpfOut);
        float l = 0.0f, r = 0.0f;
        m.processStereo (&l, &r, 1, nullptr, false);
        EXPECT_NEAR (m.getFeedback(), c.expectFeedback, 1e-5f);
        EXPECT_FLOAT_EQ (m.getDryGain(), c.expectDry);
        EXPECT_FLOAT_EQ (m.getWetGain(), c.expectWet);
        EXPECT_NEAR (m.getHighPassGain(), c.expectBranch, 1e-6f);
    }
}

TEST (ChorusModel, TheChannelsDifferAndStayStableWithAHighCutoff)
{
    // The same input on both sides comes out different (the LFOs run half a cycle apart), and a
    // cutoff above Nyquist at a low rate is designed just below it: the branch stays stable.
    EffectDimensionMod m;
    m.setSampleRate (22050.0);
    m.setParameterValue (EffectDimensionMod::cutoffIndex, 20000.0);
    m.setParameterValue (EffectDimensionMod::hpfOutIndex, 0.0);
    std::vector<float> left (22050), right (22050);
    for (size_t i = 0; i < left.size(); ++i)
        left[i] = right[i] = std::sin (0.03f * (float) i);
    m.processStereo (left.data(), right.data(), (int) left.size(), nullptr, false);

    float difference = 0.0f, largest = 0.0f;
    for (size_t i = 0; i < left.size(); ++i)
    {
        difference = juce::jmax (difference, std::abs (left[i] - right[i]));
        largest = juce::jmax (largest, std::abs (left[i]), std::abs (right[i]));
    }
    EXPECT_GT (difference, 0.05f);
    EXPECT_LT (largest, 10.0f);
}
