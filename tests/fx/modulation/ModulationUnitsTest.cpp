// What the chorus, phaser and ensemble units share: their own parameters, the controls they seed
// and name when chosen, the dry/wet they start with and the dry signal at DryWet 0.

#include "fx/EffectHarness.h"
#include "fx/EffectsWrapper.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
struct UnitParameter
{
    const char* id;
    const char* name;
    const char* label;
    float minimum, maximum, defaultPlain, defaultNormalised;
};

struct UnitCase
{
    FxType type;
    std::vector<UnitParameter> parameters;
    /** Ctrl 1 .. 8 after the unit is chosen: value and default. */
    std::array<float, 8> controls;
    std::array<const char*, 8> controlNames;
    float dryWet;
    int modelDryWetIndex;
};

const juce::String degrees = juce::String::fromUTF8 ("\xc2\xb0");

// clang-format off
const std::vector<UnitCase> unitCases{
    {FxTypes::chorus,
     {{"Chorus_rate", "Chorus Rate.", "Hz", 0.025f, 40.0f, 0.33f, 0.40250f},
      {"Chorus_depth", "Chorus Depth", "ms", 0.0f, 85.0f, 30.0f, 30.0f / 85.0f},
      {"Chorus_min_delay", "Chorus Min Delay", "ms", 0.0f, 20.0f, 1.0f, 0.05f},
      {"Chorus_feedback", "Chorus Feedback", "%", -100.0f, 100.0f, 5.0f, 0.525f},
      {"Chorus_hp_vol", "Chorus Hp Vol", "dB", -80.0f, 0.0f, -40.0f, 0.5f},
      {"Chorus_hp_fc", "Chorus HiPass Cutoff", "Hz", 20.0f, 20000.0f, 26.0f, 0.24199f}},
     {0.40250f, 30.0f / 85.0f, 0.05f, 0.525f, 0.5f, 0.24199f, 0.0f, 0.0f},
     {"Chorus Rate", "Chorus Depth", "Chorus Min Delay", "Chorus Feedback", "Chorus Hp Vol",
      "Chorus HiPass Cutoff", "-", "-"},
     0.5f, 5},
    {FxTypes::phaser,
     {{"Phaser_freq", "Phaser Freq.", "Hz", 20.0f, 20000.0f, 630.0f, 0.44837f},
      {"Phaser_lfo_rate", "Phaser LFO Rate", "Hz", 0.025f, 40.0f, 0.46f, 0.43008f},
      {"Phaser_lfo_amount", "Phaser LFO Amount", "x", 0.0f, 100.0f, 50.0f, 0.5f},
      {"Phaser_order", "Phaser Order", "", 2.0f, 18.0f, 12.0f, 0.625f},
      {"Phaser_fb", "Phaser Feedback", "%", 0.0f, 100.0f, 55.0f, 0.55f},
      {"Chorus_sync_on", "Chorus Sync On", "", 0.0f, 1.0f, 0.0f, 0.0f},
      {"Phaser_phase", "Phaser Phase Shift", "\xc2\xb0", 0.0f, 180.0f, 180.0f, 1.0f},
      {"Chorus_sync_value", "Chorus Sync Value", "", 18.0f, 0.0f, 10.0f, 4.0f / 9.0f}},
     {0.44837f, 0.43008f, 0.5f, 1.0f, 0.625f, 0.55f, 0.0f, 4.0f / 9.0f},
     {"Phaser Freq", "Phaser LFO Rate", "Phaser LFO Amount", "Phaser Phase Shift", "Phaser Order",
      "Phaser Feedback", "Phaser Sync", "Phaser Sync Value"},
     0.5f, 3},
    {FxTypes::ensemble,
     {{"Ensemble_rate", "Ensemble Rate.", "Hz", 0.025f, 40.0f, 0.7f, 0.46683f},
      {"Ensemble_depth", "Ensemble Depth", "ms", 0.0f, 85.0f, 22.0f, 0.258824f},
      {"Ensemble_min_delay", "Ensemble Min Delay", "ms", 0.0f, 20.0f, 7.08f, 0.354f},
      {"Ensemble_feedback", "Ensemble Feedback", "%", -100.0f, 100.0f, 10.0f, 0.55f},
      {"Ensemble_variations_1", "Ensemble Variations 1", "%", 0.0f, 100.0f, 100.0f, 1.0f},
      {"Ensemble_variations_2", "Ensemble Variations 2", "%", 0.0f, 100.0f, 100.0f, 1.0f}},
     {0.354f, 0.258824f, 0.46683f, 0.55f, 1.0f, 1.0f, 0.0f, 0.0f},
     {"Delay", "Depth", "Rate", "Feedback", "Variations 1", "Variations 2", "-", "-"},
     0.3f, 7},
};
// clang-format on

void PrintTo (const UnitCase& c, std::ostream* os)
{
    *os << getFxTypeName (c.type);
}

class ModulationUnits : public ::testing::TestWithParam<UnitCase>
{
};

juce::AudioBuffer<float> noise (int numSamples, unsigned seed)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> dist (-0.5f, 0.5f);
    juce::AudioBuffer<float> b (2, numSamples);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < numSamples; ++i)
            b.setSample (c, i, dist (rng));
    return b;
}
} // namespace

TEST_P (ModulationUnits, ChoosingOneSeedsItsControlsAndOwnParameters)
{
    const auto& c = GetParam();
    EffectHarness harness (c.type, 44100.0, 256);
    auto* unit = dynamic_cast<EffectsWrapper*> (harness.unit());
    ASSERT_NE (unit, nullptr);
    EXPECT_FALSE (unit->hasEditor());
    EXPECT_EQ (unit->createEditor(), nullptr);

    const auto& own = unit->getParameters();
    ASSERT_EQ (own.size(), (int) c.parameters.size());
    for (size_t i = 0; i < c.parameters.size(); ++i)
    {
        const auto& e = c.parameters[i];
        auto* p = dynamic_cast<PluginParameter*> (own[(int) i]);
        ASSERT_NE (p, nullptr);
        SCOPED_TRACE (e.id);
        EXPECT_EQ (p->paramID, e.id);
        EXPECT_EQ (p->getName (100), juce::String::fromUTF8 (e.name));
        EXPECT_EQ (p->getLabel(), juce::String::fromUTF8 (e.label));
        EXPECT_FLOAT_EQ (p->minValue, e.minimum);
        EXPECT_FLOAT_EQ (p->maxValue, e.maximum);
        EXPECT_NEAR (p->getDefaultValue(), e.defaultNormalised, 1e-4);
        EXPECT_NEAR (p->convertFrom0to1 (p->getDefaultValue()), e.defaultPlain,
                     1e-3 * std::abs (e.defaultPlain) + 1e-4);
        EXPECT_TRUE (p->isAutomatable());
        EXPECT_FALSE (p->isMetaParameter());
    }

    const auto& slot = harness.slot().parameters;
    for (size_t k = 0; k < 8; ++k)
    {
        EXPECT_NEAR (slot.ctrl[k]->getValue(), c.controls[k], 1e-4) << "Ctrl " << k + 1;
        EXPECT_NEAR (slot.ctrl[k]->getDefaultValue(), c.controls[k], 1e-4) << "Ctrl " << k + 1;
        EXPECT_EQ (slot.ctrl[k]->displayName, "Insert Fx 1 - " + juce::String (c.controlNames[k]));
    }
    EXPECT_FLOAT_EQ (slot.dryWet->getValue(), c.dryWet);
    EXPECT_FLOAT_EQ (slot.dryWet->getDefaultValue(), c.dryWet);
    EXPECT_DOUBLE_EQ (unit->getModel().getParameterValue (c.modelDryWetIndex),
                      100.0); // the model runs fully wet
}

TEST_P (ModulationUnits, AtDryWetZeroTheDrySignalPasses)
{
    const auto& c = GetParam();
    EffectHarness harness (c.type, 48000.0, 256);
    harness.control (1).setValue (0.0f);
    harness.control (0).setValue (harness.control (0).convertTo0to1 (-6.0f));
    harness.prepareAgain(); // the gains start where their controls are

    const auto input = noise (4800, 3);
    const auto out = harness.render (input);
    const float gain = juce::Decibels::decibelsToGain (-6.0f);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_NEAR (out.getSample (ch, i), gain * input.getSample (ch, i), 1e-6f) << ch << ", " << i;
}

INSTANTIATE_TEST_SUITE_P (Units, ModulationUnits, ::testing::ValuesIn (unitCases),
                          [] (const ::testing::TestParamInfo<UnitCase>& testInfo) {
                              return getFxTypeName (testInfo.param.type).toStdString();
                          });
