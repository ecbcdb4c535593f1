#include "fx/dynamics/LfoToolProcessor.h"
#include "fx/EffectHarness.h"
#include "fx/dynamics/VolumeShaperCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// The tests of this file and their helpers, apart from other files' in a batch.
namespace LfoToolProcessorTests
{

namespace
{
constexpr double rate = 48000.0;

LfoToolProcessor& shaperOf (EffectHarness& h)
{
    return *dynamic_cast<LfoToolProcessor*> (h.unit());
}

FloatParameterMod& ctrl (EffectHarness& h, int number)
{
    return h.control (2 + number);
}

struct Transport : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setPpqPosition (ppq);
        info.setIsPlaying (playing);
        return info;
    }
    double bpm = 120.0, ppq = 0.0;
    bool playing = true;
};

/** The gains the shaper applies to a block of ones. */
juce::AudioBuffer<float> gainsOf (EffectHarness& h, int numSamples, juce::MidiBuffer midi = {})
{
    juce::AudioBuffer<float> ones (2, numSamples);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (ones.getWritePointer (c), 1.0f, numSamples);
    h.slot().process (ones, midi);
    return ones;
}
} // namespace

TEST (VolumeShaperCurves, PassThroughTheirTellingRows)
{
    // clang-format off
    const double fractions[] = {0.0, 0.125, 0.1875, 0.25, 0.3125, 0.375, 0.4375, 0.5};
    const float rows[3][8] = {
        {0.000f, 0.056f, 0.495f, 1.000f, 1.000f, 1.000f, 1.000f, 1.000f},
        {0.000f, 0.020f, 0.080f, 0.210f, 0.446f, 0.771f, 0.949f, 1.000f},
        {0.000f, 0.000f, 0.001f, 0.013f, 0.130f, 0.677f, 0.952f, 0.999f},
    };
    // clang-format on
    for (int s = 0; s < VolumeShaperCurves::numShapes; ++s)
    {
        const auto table = VolumeShaperCurves::make (s);
        ASSERT_EQ (table.size(), 16384u);
        for (size_t k = 0; k < 8; ++k)
            EXPECT_NEAR (table[(size_t) (fractions[k] * 16384)], rows[s][k], 1e-3f)
                << s << " at " << fractions[k];
        EXPECT_NEAR (table.back(), 0.006f, 1e-4f);
        EXPECT_NEAR (table[15871], 1.0f, 1e-6f);
        for (size_t i = 1; i < 15872; ++i)
            ASSERT_GE (table[i], table[i - 1]) << s << " at " << i; // the rise never dips
        for (size_t i = 15872; i < table.size(); ++i)
            ASSERT_LE (table[i], table[i - 1]) << s << " at " << i;
    }
}

TEST (VolumeShaperUnit, ChoosingItSetsItsControlsAndParameters)
{
    EffectHarness harness (FxTypes::volumeShaper, rate, 256);
    auto& unit = shaperOf (harness);
    EXPECT_EQ (unit.syncTypeParam->paramID, "lfotool_sync_type");
    EXPECT_EQ (unit.syncTypeParam->getName (100), "Lfo Tool Sync Type");
    EXPECT_EQ (unit.syncTypeParam->getText (1.0f, 100), "One shot");
    EXPECT_EQ (unit.syncValueParam->getName (100), "Lfo Tool Sync Value");
    EXPECT_EQ (unit.syncValueParam->getCurrentValueAsText(), "1/4");
    EXPECT_EQ (unit.envelopeShapeParam->getName (100), "Lfo Tool Env. Shape");
    EXPECT_EQ (unit.envelopeShapeParam->getText (0.5f, 100), "Half");
    EXPECT_EQ (unit.phaseParam->getName (100), "Lfo Tool Phase");
    EXPECT_EQ (unit.phaseParam->getText (1.0f, 100), "180.00 " + juce::String::fromUTF8 ("\xc2\xb0"));
    EXPECT_EQ (unit.phaseParam->getText (0.5f, 100), "90.00 " + juce::String::fromUTF8 ("\xc2\xb0"));

    const float values[] = {0.0f, 1.0f / 3.0f, 0.0f, 0.0f};
    for (int k = 1; k <= 4; ++k)
    {
        EXPECT_NEAR (ctrl (harness, k).getValue(), values[k - 1], 1e-6);
        EXPECT_NEAR (ctrl (harness, k).getDefaultValue(), values[k - 1], 1e-6);
    }
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ (ctrl (harness, k).displayName, "Insert Fx 1 - CTRL " + juce::String (k));
    EXPECT_EQ (harness.control (1).getValue(), 1.0f);
}

TEST (VolumeShaperUnit, HostSyncFollowsTheTransportAt120Bpm)
{
    // "1/4" at 120 BPM: a cycle of 24000 samples; the phase at a block's start is the fraction
    // of the beat the host is at.
    Transport transport;
    EffectHarness harness (FxTypes::volumeShaper, rate, 6000);
    harness.slot().updatePlayHead (&transport);
    const auto& quarter = shaperOf (harness).getShape (0);

    transport.ppq = 3.1875;
    const auto g = gainsOf (harness, 6000);
    EXPECT_NEAR (g.getSample (0, 0), quarter[(size_t) (0.1875 * 16384)], 1e-6f);
    EXPECT_NEAR (g.getSample (1, 3000), quarter[(size_t) ((0.1875 + 0.125) * 16384)], 1e-6f);
    EXPECT_NEAR (shaperOf (harness).getPhase(), 0.1875 + 0.25, 1e-9);

    // Stopped, the envelope runs on at the last tempo.
    transport.playing = false;
    gainsOf (harness, 6000);
    EXPECT_NEAR (shaperOf (harness).getPhase(), 0.6875, 1e-9);

    // A tempo or position that is not a usable number: 120 BPM, position 0, a valid index.
    transport.playing = true;
    for (double bpm :
         {0.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
    {
        transport.bpm = bpm;
        transport.ppq = std::numeric_limits<double>::quiet_NaN();
        const auto gains = gainsOf (harness, 6000);
        EXPECT_NEAR (shaperOf (harness).getPhase(), 0.25, 1e-9) << bpm;
        EXPECT_TRUE (std::isfinite (gains.getSample (0, 5999)));
    }
}

TEST (VolumeShaperUnit, APhaseShiftMovesTheDucking)
{
    // A quarter-cycle shift (shown as 45 degrees): the "Quarter" ducking starts at phase 0.75.
    Transport transport;
    EffectHarness harness (FxTypes::volumeShaper, rate, 4800);
    harness.slot().updatePlayHead (&transport);
    ctrl (harness, 4).setValue (0.25f);
    EXPECT_EQ (shaperOf (harness).phaseParam->getText (0.25f, 100),
               "45.00 " + juce::String::fromUTF8 ("\xc2\xb0"));

    transport.ppq = 0.75;
    const auto g = gainsOf (harness, 4800);
    EXPECT_NEAR (g.getSample (0, 0), 0.0f, 1e-6f);
    transport.ppq = 0.5;
    EXPECT_NEAR (gainsOf (harness, 10).getSample (0, 0), 1.0f, 1e-6f);
}

TEST (VolumeShaperUnit, RetriggerAndOneShotStartFromANote)
{
    EffectHarness harness (FxTypes::volumeShaper, rate, 4800);
    juce::MidiBuffer note;
    note.addEvent (juce::MidiMessage::noteOn (3, 60, 0.5f), 4000);

    // Retrigger: a note-on anywhere in the block restarts the cycle at its first sample.
    ctrl (harness, 1).setValue (0.5f);
    gainsOf (harness, 4800);
    EXPECT_GT (shaperOf (harness).getPhase(), 0.0);
    const auto restarted = gainsOf (harness, 4800, note);
    EXPECT_EQ (restarted.getSample (0, 0), 0.0f);
    EXPECT_NEAR (shaperOf (harness).getPhase(), 0.2, 1e-9);

    // One shot: idle at full level until a note, then the shape until 0.9 of a cycle, then 1.
    harness.use (FxTypes::volumeShaper, rate, 24000);
    ctrl (harness, 1).setValue (1.0f);
    EXPECT_NEAR (gainsOf (harness, 24000).getSample (0, 0), 1.0f, 1e-5f);
    juce::MidiBuffer start;
    start.addEvent (juce::MidiMessage::noteOn (1, 64, 1.0f), 0);
    const auto shot = gainsOf (harness, 24000, start);
    EXPECT_EQ (shot.getSample (0, 0), 0.0f);
    EXPECT_NEAR (shot.getSample (0, 21599), 1.0f, 1e-6f);
    EXPECT_NEAR (shot.getSample (0, 21600), 1.0f, 1e-5f);
    EXPECT_NEAR (shot.getSample (0, 23999), 1.0f, 1e-5f); // the fall at the shape's end is never heard
    EXPECT_FALSE (shaperOf (harness).isRunning());
}

TEST (VolumeShaperUnit, DepthAndGainsShapeTheCurveBelowUnity)
{
    EffectHarness harness (FxTypes::volumeShaper, rate, 2400);
    const auto& quarter = shaperOf (harness).getShape (0);

    // No depth: the block passes unchanged, whatever the shape.
    harness.control (1).setValue (0.0f);
    auto g = gainsOf (harness, 2400);
    EXPECT_NEAR (g.getSample (0, 0), 1.0f, 1e-5f);

    // +12 dB in, full depth: the shape times 3.98, held at 1.
    harness.use (FxTypes::volumeShaper, rate, 2400);
    harness.control (0).setValue (1.0f);
    g = gainsOf (harness, 2400);
    for (int i = 0; i < 2400; i += 100)
        EXPECT_NEAR (g.getSample (0, i), juce::jmin (1.0f, 3.981072f * quarter[(size_t) (i * 16384 / 24000)]),
                     1e-4f)
            << i;

    // At the input gain's bottom ("-inf") the unit is silent.
    harness.control (0).setValue (0.0f);
    EXPECT_EQ (gainsOf (harness, 2400).getMagnitude (0, 2400), 0.0f);
}
} // namespace LfoToolProcessorTests
