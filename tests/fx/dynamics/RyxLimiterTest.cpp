/*
 * Tests the limiter insert effect through an EffectHarness. Choosing the effect sets four unit
 * parameters and their harness controls to matching defaults. A fully wet limiter with 5 ms
 * look-ahead keeps +12 dB bursts under the ceiling. In a half-wet blend the dry path arrives
 * exactly one look-ahead late. Soft clipping follows control 4 or a threshold at -8 dB or lower.
 * Each test sets harness controls and calls prepareAgain after changing settings the setup reads,
 * then renders buffers and checks the output or the unit's LookaheadLimiter.
 */
#include "fx/dynamics/RyxLimiter.h"
#include "fx/EffectHarness.h"

#include <gtest/gtest.h>

#include <cmath>

// The tests of this file and their helpers, apart from other files' in a batch.
namespace RyxLimiterTests
{

namespace
{
constexpr double rate = 48000.0;

RyxLimiter& limiterOf (EffectHarness& h)
{
    return *dynamic_cast<RyxLimiter*> (h.unit());
}

FloatParameterMod& ctrl (EffectHarness& h, int number)
{
    // Unit controls are numbered from 1 here and sit at harness controls 3 onward, so ctrl (h, 1)
    // is the threshold. Harness control 1 is set separately: 1.0 for a fully limited signal, 0.5
    // by default for the half-wet blend.
    return h.control (2 + number);
}

void setPlain (FloatParameterMod& control, const PluginParameter& unitParameter, float plain)
{
    // Converts a plain value in dB or ms through the unit parameter's own range, so the control
    // lands on exactly that plain value.
    control.setValue (unitParameter.convertTo0to1 (plain));
}

juce::AudioBuffer<float> impulse (float height, int numSamples)
{
    juce::AudioBuffer<float> b (2, numSamples);
    b.clear();
    // Only sample 0 is non-zero, on both channels, so any other non-zero output sample would be a
    // second, misaligned copy.
    b.setSample (0, 0, height);
    b.setSample (1, 0, height);
    return b;
}
} // namespace

TEST (LimiterUnit, ChoosingItSetsItsControlsAndParameters)
{
    EffectHarness harness (FxTypes::limiter, rate, 256);
    auto& unit = limiterOf (harness);

    // clang-format off
    struct Row { const char* id; const char* name; const char* label; float normalised, plain; };
    // The normalised defaults follow linearly from the plain ones: -2 dB is 58/60 of a 60 dB span,
    // 300 ms is 250/450 of the release span, and 2.5 ms is 0.25 of the look-ahead span.
    const Row rows[] = {
        {"thresh",    "Threshold",  "dB", 58.0f / 60.0f, -2.0f},
        {"release",   "Release",    "ms", 250.0f / 450.0f, 300.0f},
        {"lookahead", "Look Ahead", "ms", 0.25f, 2.5f},
        {"soft_clip", "Soft Clip",  "",   0.0f, 0.0f},
    };
    // clang-format on
    ASSERT_EQ (unit.getParameters().size(), 4);
    for (size_t k = 0; k < 4; ++k)
    {
        auto* p = dynamic_cast<PluginParameter*> (unit.getParameters()[(int) k]);
        EXPECT_EQ (p->paramID, rows[k].id);
        EXPECT_EQ (p->getName (100), rows[k].name);
        EXPECT_EQ (p->getLabel(), rows[k].label);
        EXPECT_NEAR (p->convertFrom0to1 (p->getDefaultValue()), rows[k].plain, 1e-4);
        EXPECT_NEAR (ctrl (harness, (int) k + 1).getValue(), rows[k].normalised, 1e-6);
        EXPECT_NEAR (ctrl (harness, (int) k + 1).getDefaultValue(), rows[k].normalised, 1e-6);
        EXPECT_EQ (ctrl (harness, (int) k + 1).displayName, "Insert Fx 1 - " + juce::String (rows[k].name));
    }
    EXPECT_EQ (ctrl (harness, 5).displayName, "Insert Fx 1 - -");
    EXPECT_EQ (harness.control (1).getValue(), 0.5f);
}

TEST (LimiterUnit, NoSampleOfABurstPassesTheCeiling)
{
    // Fully limited, +12 dB bursts on a quiet tone: once the look-ahead has filled, every sample
    // stays at or below the ceiling.
    EffectHarness harness (FxTypes::limiter, rate, 256);
    auto& unit = limiterOf (harness);
    harness.control (1).setValue (1.0f);
    // At 48 kHz, 5 ms of look-ahead is 240 samples, which is why the ceiling check starts at
    // sample 240.
    setPlain (ctrl (harness, 3), *unit.lookaheadParam, 5.0f);
    harness.prepareAgain();

    const int n = (int) rate;
    juce::AudioBuffer<float> input (2, n);
    for (int i = 0; i < n; ++i)
    {
        // Alternates every 6000 samples between a 0.2 tone and a 3.98 (about +12 dB) burst, with
        // the two channels at different frequencies.
        const float level = (i / 6000) % 2 == 1 ? 3.98f : 0.2f;
        input.setSample (0, i, level * std::sin (0.07f * (float) i));
        input.setSample (1, i, level * std::sin (0.05f * (float) i + 1.0f));
    }
    const auto out = harness.render (input);
    for (int c = 0; c < 2; ++c)
        for (int i = 240; i < n; ++i)
            ASSERT_LE (std::abs (out.getSample (c, i)), 0.99999f + 1e-5f) << c << ", " << i;
    // A smoothed gain below 0.5 shows the limiter itself reduced the bursts.
    EXPECT_LT (unit.getLimiter().getSmoothedGain(), 0.5f);
}

TEST (LimiterUnit, TheDryPathRunsExactlyTheLookAheadBehind)
{
    // Below the threshold an impulse through the half-wet blend comes out once, whole, after the
    // look-ahead: no second copy a sample apart to comb-filter with.
    EffectHarness harness;
    for (float lookaheadMs : {0.0f, 2.5f, 10.0f})
    {
        harness.use (FxTypes::limiter, rate, 64);
        setPlain (ctrl (harness, 3), *limiterOf (harness).lookaheadParam, lookaheadMs);
        setPlain (ctrl (harness, 1), *limiterOf (harness).thresholdParam, 0.0f);
        harness.prepareAgain();

        const auto out = harness.render (impulse (0.25f, 1024));
        // 0 ms gives sample 0, 2.5 ms gives 120 and 10 ms gives 480 at 48 kHz.
        const int expected = (int) std::floor (lookaheadMs * rate / 1000.0);
        for (int i = 0; i < out.getNumSamples(); ++i)
        {
            if (i == expected)
            {
                EXPECT_NEAR (out.getSample (0, i), 0.25f, 1e-4f) << lookaheadMs;
            }
            else
            {
                ASSERT_EQ (out.getSample (0, i), 0.0f) << lookaheadMs << " ms, sample " << i;
            }
        }
    }
}

TEST (LimiterUnit, SoftClippingFollowsCtrl4AndTheThreshold)
{
    EffectHarness harness (FxTypes::limiter, rate, 64);
    auto& unit = limiterOf (harness);
    juce::AudioBuffer<float> block (2, 64);
    block.clear();

    ctrl (harness, 4).setValue (1.0f);
    harness.render (block);
    EXPECT_TRUE (unit.getLimiter().isSoftClipping());

    // A threshold moved to -8 dB or below turns it on for that block, even with Ctrl 4 off.
    ctrl (harness, 4).setValue (0.0f);
    // -9 dB is below the -8 dB switch point, so that render turns soft clipping on. The next
    // render, with the threshold unchanged, finds it off again.
    setPlain (ctrl (harness, 1), *unit.thresholdParam, -9.0f);
    harness.render (block);
    EXPECT_TRUE (unit.getLimiter().isSoftClipping());
    harness.render (block);
    EXPECT_FALSE (unit.getLimiter().isSoftClipping());
}
} // namespace RyxLimiterTests
