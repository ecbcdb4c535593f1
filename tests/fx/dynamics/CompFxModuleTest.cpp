#include "fx/dynamics/CompFxModule.h"
#include "fx/EffectHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// The tests of this file and their helpers, apart from other files' in a batch.
namespace CompFxModuleTests
{

namespace
{
constexpr double rate = 48000.0;

CompFxModule& compOf (EffectHarness& h)
{
    return *dynamic_cast<CompFxModule*> (h.unit());
}

FloatParameterMod& ctrl (EffectHarness& h, int number)
{
    return h.control (2 + number);
}

void setPlain (FloatParameterMod& control, const PluginParameter& unitParameter, float plain)
{
    control.setValue (unitParameter.convertTo0to1 (plain));
}

/** A 200 Hz sine of the given peak on both channels. */
juce::AudioBuffer<float> sine (float peak, int numSamples)
{
    juce::AudioBuffer<float> b (2, numSamples);
    for (int i = 0; i < numSamples; ++i)
        for (int c = 0; c < 2; ++c)
            b.setSample (
                c, i,
                peak * std::sin (juce::MathConstants<float>::twoPi * 200.0f * (float) i / (float) rate));
    return b;
}

float decibels (float x)
{
    return 20.0f * std::log10 (x);
}
} // namespace

TEST (CompUnit, ChoosingItSetsItsControlsAndParameters)
{
    EffectHarness harness (FxTypes::comp, rate, 256);
    auto& unit = compOf (harness);
    EXPECT_FALSE (unit.hasEditor());

    // clang-format off
    struct Row { const char* id; const char* name; const char* label; float defaultNormalised, defaultPlain; };
    const Row rows[] = {
        {"comp_thresh",   "Comp. Threshold",   "dB",   1.0f,        0.0f},
        {"comp_auto_rls", "Comp Auto Release", "",     0.0f,        0.0f},
        {"comp_makeup",   "Comp. Makeup",      "dB",   0.0f,        0.0f},
        {"comp_ratio",    "Comp. Ratio",       ": 1",  3.0f / 19.0f, 4.0f},
        {"comp_release",  "Comp. Release",     "ms",   4.0f / 11.0f, 500.0f},
        {"comp_attack",   "Comp. Attack",      "ms",   9.9f / 99.9f, 10.0f},
    };
    const char* names[] = {"Comp. Threshold", "Comp. Auto Relase", "Comp. Makeup", "Comp. Ratio",
                           "Comp. Release", "Comp. Attack", "-", "-"};
    // clang-format on
    ASSERT_EQ (unit.getParameters().size(), 6);
    for (size_t k = 0; k < 6; ++k)
    {
        auto* p = dynamic_cast<PluginParameter*> (unit.getParameters()[(int) k]);
        EXPECT_EQ (p->paramID, rows[k].id);
        EXPECT_EQ (p->getName (100), rows[k].name);
        EXPECT_EQ (p->getLabel(), rows[k].label);
        EXPECT_NEAR (p->getDefaultValue(), rows[k].defaultNormalised, 1e-6);
        EXPECT_NEAR (p->convertFrom0to1 (p->getDefaultValue()), rows[k].defaultPlain, 1e-4);
        EXPECT_NEAR (ctrl (harness, (int) k + 1).getValue(), rows[k].defaultNormalised, 1e-6);
        EXPECT_NEAR (ctrl (harness, (int) k + 1).getDefaultValue(), rows[k].defaultNormalised, 1e-6);
    }
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ (ctrl (harness, k).displayName, "Insert Fx 1 - " + juce::String (names[k - 1]));
    EXPECT_EQ (harness.control (1).getValue(), 1.0f);
    EXPECT_EQ (harness.control (1).getDefaultValue(), 1.0f);
}

TEST (CompUnit, StaticCurveOfTheFeedbackDesign)
{
    // Threshold -20 dB, ratio 4, no make-up. The detector sees the output, so above the threshold
    // a steady tone settles where the reduction is (1 - 1/R) of the excess the output still has:
    // the output rises R / (2R - 1) dB per dB of input; below it the tone passes unchanged.
    EffectHarness harness;
    std::vector<std::pair<float, float>> curve; // input dB, output dB
    for (float inDb : {-40.0f, -30.0f, -24.0f, -12.0f, -6.0f, 0.0f})
    {
        harness.use (FxTypes::comp, rate, 512);
        auto& unit = compOf (harness);
        setPlain (ctrl (harness, 1), *unit.thresholdParam, -20.0f);
        setPlain (ctrl (harness, 6), *unit.attackParam, 1.0f);
        setPlain (ctrl (harness, 5), *unit.releaseParam, 100.0f);
        harness.prepareAgain();

        const float peak = std::pow (10.0f, inDb / 20.0f);
        const auto out = harness.render (sine (peak, (int) rate));
        const float outPeak = out.getMagnitude (0, (int) rate - 4800, 4800);
        curve.emplace_back (inDb, decibels (outPeak));
    }

    for (const auto& [in, out] : curve)
        if (in <= -24.0f)
        {
            EXPECT_NEAR (out, in, 0.3f) << in;
        }
    const float slope = (curve[5].second - curve[3].second) / (curve[5].first - curve[3].first);
    EXPECT_NEAR (slope, 4.0f / 7.0f, 0.05f);
    // The knee sits at the threshold (the wide presence bell lifts a 200 Hz tone a little).
    const float atMinus12 = curve[3].second;
    EXPECT_NEAR (atMinus12, -20.0f + 8.0f * 4.0f / 7.0f, 1.5f);
}

namespace
{
struct Envelope
{
    double rise, fall;
    float settled;
};

/** A 1 kHz tone stepping from -40 dB to 0 dB and back through a compressor at threshold -30 dB,
    ratio 20: the 10 %-to-90 % rise and the 90 %-to-10 % fall of its gain reduction. */
Envelope measureEnvelope (EffectHarness& harness, float attackMs, float releaseMs, bool autoRelease)
{
    harness.use (FxTypes::comp, rate, 64);
    auto& unit = compOf (harness);
    setPlain (ctrl (harness, 1), *unit.thresholdParam, -30.0f);
    setPlain (ctrl (harness, 4), *unit.ratioParam, 20.0f);
    setPlain (ctrl (harness, 6), *unit.attackParam, attackMs);
    setPlain (ctrl (harness, 5), *unit.releaseParam, releaseMs);
    ctrl (harness, 2).setValue (autoRelease ? 1.0f : 0.0f);
    harness.prepareAgain();

    const int stepAt = 4800, stepBack = 4800 + 48000, n = stepBack + 96000;
    std::vector<float> reduction;
    juce::AudioBuffer<float> block (2, 64);
    juce::MidiBuffer midi;
    for (int start = 0; start < n; start += 64)
    {
        for (int i = 0; i < 64; ++i)
        {
            const int t = start + i;
            const float level = t >= stepAt && t < stepBack ? 1.0f : 0.01f;
            for (int c = 0; c < 2; ++c)
                block.setSample (c, i,
                                 level * std::sin (juce::MathConstants<float>::twoPi * 1000.0f * (float) t /
                                                   (float) rate));
        }
        harness.slot().process (block, midi);
        reduction.push_back (-decibels (compOf (harness).getCompressor().getDetectorGain()));
    }

    const auto crossing = [&] (int from, float level, bool rising) {
        for (size_t k = (size_t) (from / 64); k < reduction.size(); ++k)
            if (rising ? reduction[k] >= level : reduction[k] <= level)
                return (double) k * 64.0 / rate;
        return -1.0;
    };
    Envelope e;
    e.settled = reduction[(size_t) (stepBack / 64) - 1];
    e.rise = crossing (stepAt, 0.9f * e.settled, true) - crossing (stepAt, 0.1f * e.settled, true);
    e.fall = crossing (stepBack, 0.1f * e.settled, false) - crossing (stepBack, 0.9f * e.settled, false);
    return e;
}
} // namespace

TEST (CompUnit, AttackAndReleaseTimes)
{
    // The reduction falls with the release (10 %-to-90 % times); it rises with the attack, a
    // little faster than it for the feedback and the detector following the tone's peaks.
    EffectHarness harness;
    const auto slow = measureEnvelope (harness, 40.0f, 400.0f, false);
    const auto fast = measureEnvelope (harness, 10.0f, 150.0f, false);
    EXPECT_GT (slow.settled, 8.0f);
    EXPECT_NEAR (slow.fall, 0.400, 0.03);
    EXPECT_NEAR (fast.fall, 0.150, 0.015);
    EXPECT_GT (slow.rise, 0.015);
    EXPECT_LT (slow.rise, 0.040);
    EXPECT_NEAR (slow.rise / fast.rise, 4.0, 1.0);

    // With auto release the release control does nothing: a 300 ms and a 50 ms part.
    const auto autoA = measureEnvelope (harness, 40.0f, 100.0f, true);
    const auto autoB = measureEnvelope (harness, 40.0f, 1200.0f, true);
    EXPECT_EQ (autoA.fall, autoB.fall);
    EXPECT_EQ (autoA.settled, autoB.settled);
    EXPECT_LT (autoA.fall, 0.400);
}

TEST (CompModel, ThePumpFollowsTheBeatOnlyWhileTheHostPlays)
{
    EffectCompressorGSSL m;
    m.setSampleRate (48000.0);
    ASSERT_EQ (m.getPumpTable().size(), 12000u);
    m.setParameterValue (EffectCompressorGSSL::autoPumpIndex, 100.0); // only the kick drives it
    m.setParameterValue (EffectCompressorGSSL::thresholdIndex, -40.0);
    m.setParameterValue (EffectCompressorGSSL::ratioIndex, 20.0);

    HostPosition stopped, playing;
    playing.isPlaying = true;
    playing.bpm = 60.0;
    std::vector<float> left (48000, 0.0f), right (48000, 0.0f);
    m.processStereo (left.data(), right.data(), 48000, &stopped, false);
    EXPECT_NEAR (m.getDetectorGain(), 1.0f, 1e-4f);

    // A tempo or position no host should give reads no kick.
    playing.ppqPosition = 0.5;
    playing.bpm = 1.0e-300;
    m.processStereo (left.data(), right.data(), 480, &playing, false);
    EXPECT_NEAR (m.getDetectorGain(), 1.0f, 1e-4f);

    playing.bpm = 60.0;
    playing.ppqPosition = 0.0;
    m.processStereo (left.data(), right.data(), 4800, &playing, false);
    EXPECT_LT (m.getDetectorGain(), 0.99f);
}
} // namespace CompFxModuleTests
