/*
 * Checks the processor's host-facing parameter list against the golden table from
 * readGoldenParameterTable: host order, IDs, names, ranges, defaults, step counts, flags and
 * sample texts, and the ID list that MIDI learn holds. Further tests pin the skews that put a
 * stated centre at the knob's middle, exact texts and spellings of some parameters, and how the
 * filter knob centre follows the shared settings key filterKnobCenter. Each fixture declares its
 * TempDataRoots before the processor, so the roots are constructed first and destroyed last.
 */
#include "core/PluginProcessorGlobalSettings.h"
#include "plugin/RyxAudioProcessor.h"
#include "support/ParameterTable.h"
#include "support/TempDataRoots.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
class HostParameterList : public ::testing::Test
{
protected:
    // Must stay declared above processor: members are constructed in declaration order.
    TempDataRoots roots;
    RyxAudioProcessor processor;

    // Linear search of the host list by ID, skipping entries that are not PluginParameter. It
    // throws rather than return a reference to nothing, so a mistyped ID fails the test at once.
    PluginParameter& parameter (const juce::String& id)
    {
        for (auto* p : processor.getParameters())
            if (auto* param = dynamic_cast<PluginParameter*> (p); param != nullptr && param->paramID == id)
                return *param;
        throw std::runtime_error ("no parameter " + id.toStdString());
    }
};
} // namespace

TEST_F (HostParameterList, MatchesTheGoldenTableInHostOrder)
{
    const auto expected = readGoldenParameterTable();
    const auto& params = processor.getParameters();
    // The table itself must hold 420 rows, so a truncated golden file cannot pass by matching a
    // shorter list.
    ASSERT_EQ (expected.size(), 420u);
    ASSERT_EQ (params.size(), (int) expected.size());

    for (const auto& e : expected)
    {
        SCOPED_TRACE (e.id.toStdString());
        // Looked up by the table's index, not by ID, so a parameter that moved in host order fails
        // here.
        auto* p = dynamic_cast<PluginParameter*> (params[e.index]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getParameterIndex(), e.index);
        EXPECT_EQ (p->paramID, e.id);
        EXPECT_EQ (p->getName (100), e.name);
        EXPECT_FLOAT_EQ (p->minValue, e.minimum);
        EXPECT_FLOAT_EQ (p->maxValue, e.maximum);
        // The tolerance grows with the range's top: for a maximum of 20000 it is 2, and for maxima
        // up to 1 it is 1e-4.
        EXPECT_NEAR (p->convertFrom0to1 (p->getDefaultValue()), e.defaultPlain,
                     1e-4 * juce::jmax (1.0f, e.maximum));
        EXPECT_NEAR (p->getDefaultValue(), e.defaultNormalised, 1e-5);
        // A new processor's value must equal its default exactly, not merely nearby.
        EXPECT_EQ (p->getValue(), p->getDefaultValue());
        // A negative step count in the table stands for JUCE's default number of steps.
        EXPECT_EQ (p->getNumSteps(),
                   e.steps < 0 ? juce::AudioProcessor::getDefaultNumParameterSteps() : e.steps);
        EXPECT_EQ (p->isAutomatable(), e.automatable);
        EXPECT_EQ (p->isMetaParameter(), e.meta);
        for (const auto& [x, text] : e.texts)
            EXPECT_EQ (p->getText (x, 100), text) << "at " << x;
    }

    // MIDI learn was built after the last parameter: it knows every ID in host order.
    const auto& learnedIds = processor.getMidiLearn().getParameterIDs();
    // The same length as the table, with the first and last IDs checked: index 419 is the last of
    // 420.
    ASSERT_EQ (learnedIds.size(), (int) expected.size());
    EXPECT_EQ (learnedIds[0], "soloOsc0");
    EXPECT_EQ (learnedIds[419], "internalParam");
}

TEST_F (HostParameterList, SkewsPutTheCentreAtTheMiddle)
{
    struct Case
    {
        const char* id;
        float centre, exponent;
    };
    // The exponents fit skew = ln 0.5 / ln((centre − min) / (max − min)). For freqFilter0 over 20
    // to 20000, ln 0.5 / ln(480 / 19980) ≈ 0.1859.
    const Case cases[] = {
        {"oscGainOsc0", -10.0f, 3.8713f},       {"hiPassSamplerOsc1", 300.0f, 0.16505f},
        {"freqFilter0", 500.0f, 0.18590f},      {"freqFilter1", 500.0f, 0.18590f},
        {"delayLFO0", 1.0f, 0.30103f},          {"rateLFO2", 5.0f, 0.18785f},
        {"AmpEnvAttack", 0.5f, 0.14478f},       {"ModEnv4Decay", 0.5f, 0.14478f},
        {"FilterEnvRelease", 0.5f, 0.14357f},   {"GEnv1Rate", 5.0f, 0.18790f},
        {"FilterMasterFreq", 300.0f, 0.16242f}, {"portamento", 500.0f, 0.23138f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto& p = dynamic_cast<FloatParameter&> (parameter (c.id));
        EXPECT_NEAR (p.getSkew(), c.exponent, 1e-4);
        // std::abs keeps the tolerance positive for the negative centre of oscGainOsc0, and the
        // 1e-6 keeps it above zero.
        EXPECT_NEAR (p.convertFrom0to1 (0.5f), c.centre, 1e-4 * std::abs (c.centre) + 1e-6);
        EXPECT_NEAR (p.convertTo0to1 (c.centre), 0.5f, 1e-5);
        // The bottom end must map exactly, while the top end below is allowed a small error.
        EXPECT_FLOAT_EQ (p.convertFrom0to1 (0.0f), p.minValue);
        EXPECT_NEAR (p.convertFrom0to1 (1.0f), p.maxValue, 1e-3);
    }

    // Defaults that are not at an end or the centre sit where the skew puts them.
    EXPECT_NEAR (parameter ("AmpEnvAttack").getDefaultValue(), 0.2033f, 1e-4);
    EXPECT_NEAR (parameter ("rateLFO0").getDefaultValue(), 0.4208f, 1e-4);
    EXPECT_NEAR (parameter ("GEnv2Rate").getDefaultValue(), 0.3695f, 1e-4);
    // A normalised default of 0 puts this release at the bottom of its range.
    EXPECT_FLOAT_EQ (parameter ("ModEnv1Release").getDefaultValue(), 0.0f);
}

TEST_F (HostParameterList, TextsRoundToTheirKeysAndKeepTheirSpelling)
{
    auto& out = parameter ("outGain");
    EXPECT_EQ (out.getText (out.convertTo0to1 (-61.0f), 100), "-inf");
    // Just below -60.5 the text already shows -inf, while -60.4 keeps its number.
    EXPECT_EQ (out.getText (out.convertTo0to1 (-60.6f), 100), "-inf"); // rounds to -61
    EXPECT_EQ (out.getText (out.convertTo0to1 (-60.4f), 100), "-60.40 dB");
    EXPECT_NEAR (out.convertFrom0to1 (0.5f), -30.5f, 1e-4);

    auto& insertGain = parameter ("InsertFx3InputGain");
    // Normalised 0 reads -inf, while 0 dB lies elsewhere in the range.
    EXPECT_EQ (insertGain.getText (0.0f, 100), "-inf");
    EXPECT_EQ (insertGain.getText (insertGain.convertTo0to1 (0.0f), 100), "0.00 dB");

    // Names and texts are compared letter for letter, spacing included.
    EXPECT_EQ (parameter ("ModEnv2Style").getText (3.0f / 7.0f, 100), "RYX 1  ANALOG");
    EXPECT_EQ (parameter ("ModEnv2Style").getName (100), "Mod Env 2Style");
    EXPECT_EQ (parameter ("chord_strum_direction").getName (100), "Chord Strum Direcetion");
    EXPECT_EQ (parameter ("SendFx2Fx5Gain").getName (100), "Send Fx 2Fx 5 Gain");
    // The degree sign is written as UTF-8 bytes, so the expected text does not depend on how the
    // source file is encoded.
    EXPECT_EQ (parameter ("phaseLFO1").getText (0.25f, 100),
               juce::String (juce::CharPointer_UTF8 ("45.00 \xc2\xb0")));

    // Send levels in decibels.
    auto& send = parameter ("SendFx1Fx3Gain");
    // The send text is 20·log10 of the value itself: 0.5 gives -6.02 and 0.002 gives -53.98.
    // 0.0005 (about -66 dB) already reads -INF dB.
    for (const auto& [gain, text] :
         std::initializer_list<std::pair<float, const char*>>{{1.0f, "+0.00 dB"},
                                                              {0.5f, "-6.02 dB"},
                                                              {0.002f, "-53.98 dB"},
                                                              {0.0005f, "-INF dB"},
                                                              {0.0f, "-INF dB"}})
        EXPECT_EQ (send.getText (gain, 100), text) << gain;
}

// Each case stores the key or removes it, then builds a new processor, so that processor sees only
// that case's value.
TEST (HostParameterListSettings, FilterKnobCentreFromTheSettings)
{
    TempDataRoots roots;
    juce::SharedResourcePointer<PluginProcessor::GlobalSettings> settings;

    struct Case
    {
        juce::var stored; // void: no key
        float expectedCentre;
    };
    // Only numbers strictly between 20 and 20000 are taken. Anything else, a string included,
    // gives the 500 Hz centre.
    const Case cases[] = {
        {juce::var(), 500.0f},
        {1000.0, 1000.0f},
        {25.0, 25.0f},
        {19000.0, 19000.0f},
        // At or beyond either end no skew exists: the default centre is used.
        {20.0, 500.0f},
        {20000.0, 500.0f},
        {5.0, 500.0f},
        {30000.0, 500.0f},
        {-1.0, 500.0f},
        {"abc", 500.0f},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored.toString().toStdString());
        if (c.stored.isVoid())
            settings->properties.removeValue ("filterKnobCenter");
        else
            settings->properties.setValue ("filterKnobCenter", c.stored);

        RyxAudioProcessor processor;
        for (auto& filter : processor.filterParameters)
        {
            auto& freq = *filter.freq;
            EXPECT_TRUE (std::isfinite (freq.getSkew()) && freq.getSkew() > 0.0f);
            // Whatever the centre, the default stays at the knob's middle, so the default
            // frequency is the centre itself.
            EXPECT_NEAR (freq.getDefaultValue(), 0.5f, 1e-5);
            EXPECT_NEAR (freq.convertFrom0to1 (freq.getDefaultValue()), c.expectedCentre,
                         1e-3 * c.expectedCentre);
            EXPECT_FLOAT_EQ (freq.convertFrom0to1 (0.0f), 20.0f);
            EXPECT_NEAR (freq.convertFrom0to1 (1.0f), 20000.0f, 0.05f);
        }
        if (c.expectedCentre == 1000.0f)
        {
            // With a centre of 1000, ln 0.5 / ln(980 / 19980) ≈ 0.2299.
            EXPECT_NEAR (processor.filterParameters[0].freq->getSkew(), 0.22990f, 1e-4);
        }
    }
    // The settings object is shared through SharedResourcePointer, so the key is removed for the
    // tests that follow.
    settings->properties.removeValue ("filterKnobCenter");
}
