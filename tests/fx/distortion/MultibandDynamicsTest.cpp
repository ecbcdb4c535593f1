#include "fx/distortion/MultibandDynamics.h"
#include "fx/EffectHarness.h"

#include <gtest/gtest.h>

#include <cmath>

// The tests of this file and their helpers, apart from other files' in a batch.
namespace MultibandDynamicsTests
{

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;

MultibandDynamics& unitOf (EffectHarness& h)
{
    return *dynamic_cast<MultibandDynamics*> (h.unit());
}

FloatParameterMod& ctrl (EffectHarness& h, int number)
{
    return h.control (2 + number);
}

void setPlain (FloatParameterMod& control, const PluginParameter& unitParameter, float plain)
{
    control.setValue (unitParameter.convertTo0to1 (plain));
}

juce::AudioBuffer<float> sine (float hz, float amplitude, double seconds)
{
    const int n = (int) (seconds * rate);
    juce::AudioBuffer<float> b (2, n);
    for (int i = 0; i < n; ++i)
    {
        const float x =
            amplitude * std::sin (juce::MathConstants<float>::twoPi * hz * (float) i / (float) rate);
        b.setSample (0, i, x);
        b.setSample (1, i, x);
    }
    return b;
}

juce::AudioBuffer<float> noise (int numSamples)
{
    juce::Random random (3);
    juce::AudioBuffer<float> b (2, numSamples);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < numSamples; ++i)
            b.setSample (c, i, 0.5f * (random.nextFloat() - 0.5f));
    return b;
}

/** The level of the last quarter second of a render, in dB. */
float settledDb (const juce::AudioBuffer<float>& out)
{
    const int window = (int) (0.25 * rate);
    return juce::Decibels::gainToDecibels (out.getRMSLevel (0, out.getNumSamples() - window, window),
                                           -200.0f);
}

/** A tone's settled level through the unit, in dB. */
float toneDb (EffectHarness& h, float hz, float amplitudeDb)
{
    h.prepareAgain();
    return settledDb (h.render (sine (hz, juce::Decibels::decibelsToGain (amplitudeDb), 1.5)));
}

// A tone inside each band: below 200 Hz, between, above 4 kHz.
constexpr float bandTones[] = {60.0f, 1000.0f, 10000.0f};
} // namespace

TEST (MultibandDynamics, ChoosingItSetsItsControlsAndParameters)
{
    EffectHarness harness;
    for (FxType type : {FxTypes::multiComp, FxTypes::multiLimiter})
    {
        harness.use (type, rate, blockSize);
        auto& unit = unitOf (harness);
        EXPECT_EQ (unit.getMode(),
                   type == FxTypes::multiComp ? MultibandDynamics::compressor : MultibandDynamics::limiter);

        // clang-format off
        struct Row { const char* id; const char* name; const char* label; float lo, hi, plain; };
        const Row rows[] = {
            {"gain_1", "Gain 1", "dB", -60.0f, 10.0f, 0.0f}, {"threshold_1", "Threshold 1", "dB", -40.0f, 0.0f, 0.0f},
            {"gain_2", "Gain 2", "dB", -60.0f, 10.0f, 0.0f}, {"threshold_2", "Threshold 2", "dB", -40.0f, 0.0f, 0.0f},
            {"gain_3", "Gain 3", "dB", -60.0f, 10.0f, 0.0f}, {"threshold_3", "Threshold 3", "dB", -40.0f, 0.0f, 0.0f},
            {"multiband_ratio", "Multiband Ratio", "", 1.0f, 20.0f, 4.0f},
            {"multiband_rate",  "Multiband Rate",  "", 0.0f, 100.0f, 30.0f},
        };
        // Slot controls in the order gains, thresholds, ratio, rate: the parameters' indices.
        const int byControl[] = {0, 2, 4, 1, 3, 5, 6, 7};
        // clang-format on
        ASSERT_EQ (unit.getParameters().size(), 8);
        for (int k = 0; k < 8; ++k)
        {
            auto* p = dynamic_cast<PluginParameter*> (unit.getParameters()[k]);
            EXPECT_EQ (p->paramID, rows[k].id);
            EXPECT_EQ (p->getName (100), rows[k].name);
            EXPECT_EQ (p->getLabel(), rows[k].label);
            EXPECT_EQ (p->minValue, rows[k].lo);
            EXPECT_EQ (p->maxValue, rows[k].hi);
            EXPECT_NEAR (p->convertFrom0to1 (p->getDefaultValue()), rows[k].plain, 1e-4);
        }
        for (int n = 1; n <= 8; ++n)
        {
            const auto& row = rows[byControl[n - 1]];
            auto* p = dynamic_cast<PluginParameter*> (unit.getParameters()[byControl[n - 1]]);
            EXPECT_NEAR (ctrl (harness, n).getValue(), p->getDefaultValue(), 1e-6) << n;
            EXPECT_NEAR (ctrl (harness, n).getDefaultValue(), p->getDefaultValue(), 1e-6) << n;
            EXPECT_EQ (ctrl (harness, n).displayName, "Insert Fx 1 - " + juce::String (row.name));
        }
        EXPECT_EQ (harness.control (1).getValue(), 1.0f); // fully wet
        EXPECT_EQ (unit.gainParameters[0]->getText (0.0f, 20), "-inf");
    }
}

TEST (MultibandDynamics, AtRestTheBandsSumFlat)
{
    // Compressors below their thresholds, every gain at 0 dB: only the crossover's all-pass acts.
    EffectHarness harness (FxTypes::multiComp, rate, blockSize);
    for (float hz : {40.0f, 200.0f, 1000.0f, 4000.0f, 12000.0f})
        EXPECT_NEAR (toneDb (harness, hz, -12.0f), -12.0f - 3.0103f, 0.1f) << hz;
    for (int b = 0; b < 3; ++b)
        EXPECT_EQ (unitOf (harness).getDynamicsGain (b), 1.0f);
}

TEST (MultibandDynamics, EachBandCompressesAboveItsOwnThreshold)
{
    // Ratio 4 with the band's threshold at -40 dB: 10 dB more in takes the band's gain down by
    // 7.5 dB. The level out is the band's and what its neighbours' slopes let through, which
    // the compression makes count: it rises by about 2.5 dB. The other bands' thresholds leave
    // the tone alone.
    EffectHarness harness;
    for (int band = 0; band < 3; ++band)
    {
        harness.use (FxTypes::multiComp, rate, blockSize);
        auto& unit = unitOf (harness);
        setPlain (ctrl (harness, 7), *unit.ratioParameter, 4.0f);
        setPlain (ctrl (harness, 4 + band), *unit.thresholdParameters[(size_t) band], -40.0f);
        const float hz = bandTones[band];
        const float quiet = toneDb (harness, hz, -30.0f);
        const float quietGain = juce::Decibels::gainToDecibels (unit.getDynamicsGain (band));
        const float loud = toneDb (harness, hz, -20.0f);
        const float loudGain = juce::Decibels::gainToDecibels (unit.getDynamicsGain (band));
        EXPECT_NEAR (loudGain - quietGain, -7.5f, 0.02f) << band;
        EXPECT_LT (quietGain, -5.0f) << band;
        EXPECT_NEAR (loud - quiet, 2.5f, 0.5f) << band;
        EXPECT_EQ (unit.getDynamicsGain ((band + 1) % 3), 1.0f) << band;

        const int other = (band + 1) % 3;
        harness.use (FxTypes::multiComp, rate, blockSize);
        setPlain (ctrl (harness, 4 + other), *unitOf (harness).thresholdParameters[(size_t) other], -40.0f);
        EXPECT_NEAR (toneDb (harness, hz, -10.0f), -10.0f - 3.0103f, 0.3f) << band;
    }
}

TEST (MultibandDynamics, EachBandLimitsAboveItsOwnThreshold)
{
    // Above the threshold the band's gain falls as fast as the level rises (an infinite ratio);
    // below it the level out follows the input one to one, raised by the make-up gain that puts
    // the threshold at full scale.
    EffectHarness harness;
    for (int band = 0; band < 3; ++band)
    {
        harness.use (FxTypes::multiLimiter, rate, blockSize);
        auto& unit = unitOf (harness);
        for (int b = 0; b < 3; ++b)
            setPlain (ctrl (harness, 4 + b), *unit.thresholdParameters[(size_t) b], -20.0f);
        const float hz = bandTones[band];
        const float quiet = toneDb (harness, hz, -12.0f);
        const float quietGain = juce::Decibels::gainToDecibels (unit.getDynamicsGain (band));
        const float loud = toneDb (harness, hz, -2.0f);
        EXPECT_NEAR (juce::Decibels::gainToDecibels (unit.getDynamicsGain (band)) - quietGain, -10.0f, 0.05f);
        EXPECT_NEAR (loud, quiet, 1.0f) << band;

        const float low = toneDb (harness, hz, -50.0f);
        EXPECT_NEAR (toneDb (harness, hz, -40.0f) - low, 10.0f, 0.2f) << band;
        EXPECT_NEAR (low, -50.0f + 20.0f - 3.0103f, 0.3f) << band;
    }

    // The ratio control has no say here.
    harness.use (FxTypes::multiLimiter, rate, blockSize);
    const float atDefault = toneDb (harness, 1000.0f, -6.0f);
    ctrl (harness, 7).setValue (1.0f);
    EXPECT_EQ (toneDb (harness, 1000.0f, -6.0f), atDefault);
}

TEST (MultibandDynamics, BandGainsFollowTheDecibelLawAndMuteAtTheirMinimum)
{
    EffectHarness harness (FxTypes::multiComp, rate, blockSize);
    auto& unit = unitOf (harness);
    setPlain (ctrl (harness, 2), *unit.gainParameters[1], -6.0f);
    EXPECT_NEAR (toneDb (harness, 1000.0f, -12.0f), -12.0f - 3.0103f - 6.0f, 0.1f);

    // The lowest position removes the band entirely, not to -60 dB.
    harness.use (FxTypes::multiComp, rate, blockSize);
    ctrl (harness, 2).setValue (0.0f);
    harness.prepareAgain();
    harness.render (noise ((int) rate / 2));
    auto& fresh = unitOf (harness);
    EXPECT_EQ (fresh.getOutputMeter (1).readAndReset(), 0.0f);
    EXPECT_GT (fresh.getOutputMeter (0).readAndReset(), 0.0f);
    EXPECT_GT (fresh.getInputMeter (1).readAndReset(), 0.0f);
    EXPECT_LT (toneDb (harness, 1000.0f, -12.0f), -12.0f - 40.0f);
}

TEST (MultibandDynamics, FullyDryIsTheInputItselfInBothModes)
{
    // The limiters look no sample ahead, so the dry path is not delayed either: at any blend the
    // two never sit a sample apart to comb-filter.
    EffectHarness harness;
    for (FxType type : {FxTypes::multiComp, FxTypes::multiLimiter})
    {
        harness.use (type, rate, blockSize);
        harness.control (1).setValue (0.0f);
        harness.prepareAgain();
        const auto input = noise (4096);
        const auto out = harness.render (input);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < out.getNumSamples(); ++i)
                ASSERT_NEAR (out.getSample (c, i), input.getSample (c, i), 1.0e-6f)
                    << type << ", " << c << ", " << i;
    }
}

TEST (MultibandDynamics, RateRatioAndLimiterSettingsFromTheControls)
{
    EffectHarness harness (FxTypes::multiLimiter, rate, blockSize);
    juce::AudioBuffer<float> block (2, blockSize);
    block.clear();
    ctrl (harness, 8).setValue (1.0f);
    harness.render (block);
    for (int b = 0; b < 3; ++b)
    {
        const auto* l = unitOf (harness).getLimiter (b);
        EXPECT_TRUE (l->isSoftClipping());
        EXPECT_EQ (l->getLookahead(), 0.0f);
        EXPECT_EQ (l->getRelease(), 500.0f);
    }
    ctrl (harness, 8).setValue (0.0f);
    harness.render (block);
    EXPECT_EQ (unitOf (harness).getLimiter (0)->getRelease(), 50.0f);

    // The ratio at its lowest is 1: nothing is compressed, however low the thresholds.
    harness.use (FxTypes::multiComp, rate, blockSize);
    ctrl (harness, 7).setValue (0.0f);
    for (int n = 4; n <= 6; ++n)
        ctrl (harness, n).setValue (0.0f);
    EXPECT_NEAR (toneDb (harness, 1000.0f, -6.0f), -6.0f - 3.0103f, 0.1f);
    EXPECT_EQ (unitOf (harness).getDynamicsGain (1), 1.0f);

    // The shortest attack (0.1 ms) drives the detector with the attack's own coefficient.
    ctrl (harness, 8).setValue (0.0f);
    harness.render (block);
    EXPECT_NEAR (unitOf (harness).getCompressor (0)->getDetectorCoefficient(),
                 std::exp (-2.0 * juce::MathConstants<double>::pi * 1000.0 / rate / 0.1), 1e-4);
}

TEST (MultibandDynamics, ABlockLongerThanPreparedSoundsAsThePreparedOnes)
{
    EffectHarness harness;
    const auto input = noise (8192);
    for (FxType type : {FxTypes::multiComp, FxTypes::multiLimiter})
    {
        harness.use (type, rate, blockSize);
        for (int n = 4; n <= 6; ++n)
            ctrl (harness, n).setValue (0.3f);
        harness.prepareAgain();
        const auto inBlocks = harness.render (input);

        harness.prepareAgain();
        auto whole = input;
        juce::MidiBuffer midi;
        harness.slot().process (whole, midi);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < input.getNumSamples(); ++i)
                ASSERT_NEAR (whole.getSample (c, i), inBlocks.getSample (c, i), 1e-5f) << type << ", " << i;
    }
}
} // namespace MultibandDynamicsTests
