#include "fx/EffectHarness.h"
#include "fx/dynamics/Ryxv2dimensionExpanderAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

// The tests of this file and their helpers, apart from other files' in a batch.
namespace ExpanderTests
{

namespace
{
constexpr double rate = 48000.0;

Ryxv2dimensionExpanderAudioProcessor& expanderOf (EffectHarness& h)
{
    return *dynamic_cast<Ryxv2dimensionExpanderAudioProcessor*> (h.unit());
}

FloatParameterMod& ctrl (EffectHarness& h, int number)
{
    return h.control (2 + number);
}

/** The same noise on both channels: a mono source. */
juce::AudioBuffer<float> monoNoise (int numSamples)
{
    std::mt19937 rng (5);
    std::uniform_real_distribution<float> dist (-0.5f, 0.5f);
    juce::AudioBuffer<float> b (2, numSamples);
    for (int i = 0; i < numSamples; ++i)
    {
        const float x = dist (rng);
        b.setSample (0, i, x);
        b.setSample (1, i, x);
    }
    return b;
}

/** Energy of the mid (L + R) / 2 and side (L - R) / 2 signals from sample start on. */
std::pair<double, double> midSide (const juce::AudioBuffer<float>& b, int start)
{
    double mid = 0.0, side = 0.0;
    for (int i = start; i < b.getNumSamples(); ++i)
    {
        const double l = b.getSample (0, i), r = b.getSample (1, i);
        mid += juce::square (0.5 * (l + r));
        side += juce::square (0.5 * (l - r));
    }
    return {mid, side};
}
} // namespace

TEST (ExpanderUnit, ChoosingItSetsItsControlsAndParameters)
{
    EffectHarness harness (FxTypes::expander, rate, 256);
    auto& unit = expanderOf (harness);
    EXPECT_EQ (unit.getName(), "RYX 2");
    EXPECT_EQ (unit.sweepParam->paramID, "Expand_lfo_sweep");
    EXPECT_EQ (unit.rateParam->getName (100), "Expander LFO Rate 1");
    EXPECT_EQ (unit.delayParam->getLabel(), "ms");

    const float values[] = {0.01f, 0.120603f, 0.571429f};
    const char* names[] = {"Expander LFO Sweep", "Expander LFO Rate", "Expander Delay Length"};
    for (int k = 1; k <= 3; ++k)
    {
        EXPECT_NEAR (ctrl (harness, k).getValue(), values[k - 1], 1e-5);
        EXPECT_NEAR (ctrl (harness, k).getDefaultValue(), values[k - 1], 1e-5);
        EXPECT_EQ (ctrl (harness, k).displayName, "Insert Fx 1 - " + juce::String (names[k - 1]));
    }
    EXPECT_EQ (ctrl (harness, 4).displayName, "Insert Fx 1 - -");
    EXPECT_EQ (harness.control (1).getValue(), 0.5f);
}

TEST (ExpanderUnit, WidensAMonoSourceWithoutTouchingItsMid)
{
    // The wet signal is opposite on the two sides: the mid is the dry signal's share alone, and
    // all the width is in the side, growing with the sweep.
    EffectHarness harness;
    std::vector<double> widths;
    for (float sweep : {0.0f, 0.3f, 1.0f})
    {
        harness.use (FxTypes::expander, rate, 256);
        ctrl (harness, 1).setValue (sweep);
        harness.prepareAgain();
        const auto input = monoNoise (24000);
        const auto out = harness.render (input);
        for (int i = 4800; i < out.getNumSamples(); i += 7) // past the glides of a new unit
            ASSERT_NEAR (out.getSample (0, i) + out.getSample (1, i), 0.5f * 2.0f * input.getSample (0, i),
                         1e-5f)
                << sweep << " at " << i;
        const auto [mid, side] = midSide (out, 4800);
        widths.push_back (side / mid);
        if (sweep == 0.0f)
        {
            EXPECT_EQ (side, 0.0); // width 0: a mono source stays in the centre
        }
    }
    EXPECT_GT (widths[1], 0.01);
    EXPECT_GT (widths[2], 4.0 * widths[1]);
}

TEST (ExpanderUnit, ModulationIsAnOffset)
{
    // A connection that adds nothing leaves the sound as it was (to the last rounding).
    EffectHarness harness (FxTypes::expander, rate, 256);
    ctrl (harness, 1).setValue (0.5f);
    harness.prepareAgain();
    const auto input = monoNoise (9600);
    const auto plain = harness.render (input);

    harness.use (FxTypes::expander, rate, 256);
    ctrl (harness, 1).setValue (0.5f);
    harness.prepareAgain();
    for (int k : {1, 2, 3})
        harness.modulate (ctrl (harness, k), [] (int) { return 0.0f; });
    const auto modulated = harness.render (input);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_NEAR (modulated.getSample (c, i), plain.getSample (c, i), 1e-5f) << c << ", " << i;

    // A modulated output gain reaches the control's +12 dB, no further.
    harness.use (FxTypes::expander, rate, 256);
    harness.control (1).setValue (0.0f);
    harness.prepareAgain();
    harness.modulate (harness.control (2), [] (int) { return 100.0f; });
    const auto loud = harness.render (input);
    EXPECT_NEAR (loud.getSample (0, 100), 3.981072f * input.getSample (0, 100), 1e-4f);
}

TEST (ExpanderUnit, TheLfoTurnsAtFourTimesItsRate)
{
    // 0.25 Hz at 48 kHz: the phase advances four increments a sample, a whole cycle a second.
    EffectHarness harness (FxTypes::expander, rate, 480);
    harness.render (monoNoise (12000)); // past the rate's glide from zero
    const double start = expanderOf (harness).getLfoPhase();
    harness.render (monoNoise (12000));
    EXPECT_NEAR (expanderOf (harness).getLfoPhase(), std::fmod (start + 0.25, 1.0), 1e-5);
}
} // namespace ExpanderTests
