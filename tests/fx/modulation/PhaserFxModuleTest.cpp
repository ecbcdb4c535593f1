#include "fx/modulation/PhaserFxModule.h"
#include "fx/EffectHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// The tests of this file and their helpers, apart from other files' in a batch.
namespace PhaserFxModuleTests
{

namespace
{
PhaserFxModule& phaserOf (EffectHarness& h)
{
    return *dynamic_cast<PhaserFxModule*> (h.unit());
}

FloatParameterMod& ctrl (EffectHarness& h, int number)
{
    return h.control (2 + number);
}

/** A play head that reports a fixed tempo. */
struct TempoHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setTimeSignature (juce::AudioPlayHead::TimeSignature{6, 8});
        info.setIsPlaying (true);
        info.setPpqPosition (ppq);
        return info;
    }
    double bpm = 120.0, ppq = 0.0;
};

/** The number of notches (dips below -26 dB) in the magnitude response of an impulse response. */
int countNotches (const float* impulseResponse, int length, double sampleRate)
{
    constexpr int order = 15;
    juce::dsp::FFT fft (order);
    std::vector<float> data ((size_t) 2 << order, 0.0f);
    std::copy (impulseResponse, impulseResponse + juce::jmin (length, 1 << order), data.begin());
    fft.performFrequencyOnlyForwardTransform (data.data());

    const int first = (int) (20.0 * (1 << order) / sampleRate), last = (1 << order) / 2 - 10;
    int notches = 0;
    for (int k = first; k < last; ++k)
        if (data[(size_t) k] < 0.05f && data[(size_t) k] <= data[(size_t) k - 1] &&
            data[(size_t) k] < data[(size_t) k + 1])
            ++notches;
    return notches;
}
} // namespace

TEST (PhaserUnit, HalfAsManyNotchesAsStages)
{
    // No sweep, no feedback, half wet: out = (dry + all-pass chain) / 2 cancels wherever the chain
    // turns the phase by an odd multiple of 180 degrees.
    constexpr double rate = 48000.0;
    EffectHarness harness;
    for (int stages : {2, 6, 12, 18})
    {
        harness.use (FxTypes::phaser, rate, 4096);
        auto& unit = phaserOf (harness);
        ctrl (harness, 3).setValue (0.0f); // amount 0
        ctrl (harness, 6).setValue (0.0f); // feedback 0
        ctrl (harness, 5).setValue (unit.orderParam->convertTo0to1 ((float) stages));
        harness.prepareAgain();

        juce::AudioBuffer<float> input (2, 1 << 15);
        input.clear();
        input.setSample (0, 0, 1.0f);
        const auto out = harness.render (input);
        EXPECT_EQ (countNotches (out.getReadPointer (0), out.getNumSamples(), rate), stages / 2) << stages;
    }
}

TEST (PhaserUnit, TheNotchSweepsAtTheLfoRate)
{
    // Two stages at 200 Hz swept a decade up and down: a 2 kHz tone is notched out once per cycle,
    // at the top of the sweep.
    constexpr double rate = 48000.0;
    EffectHarness harness (FxTypes::phaser, rate, 256);
    auto& unit = phaserOf (harness);
    ctrl (harness, 1).setValue (unit.freqParam->convertTo0to1 (200.0f));
    ctrl (harness, 2).setValue (unit.rateParam->convertTo0to1 (2.0f));
    ctrl (harness, 3).setValue (1.0f);
    ctrl (harness, 5).setValue (0.0f); // 2 stages
    ctrl (harness, 6).setValue (0.0f);
    harness.prepareAgain();

    const int n = (int) (2.0 * rate);
    juce::AudioBuffer<float> input (2, n);
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < 2; ++c)
            input.setSample (
                c, i, std::sin (juce::MathConstants<float>::twoPi * 2000.0f * (float) i / (float) rate));
    const auto out = harness.render (input);

    // The quietest 5 ms window of each half second falls half a second after the one before.
    const int window = (int) (0.005 * rate), half = (int) (0.5 * rate);
    std::vector<int> dips;
    for (int start = 0; start + half <= n; start += half)
    {
        int best = start;
        for (int w = start; w + window <= start + half; w += window / 4)
            if (out.getRMSLevel (0, w, window) < out.getRMSLevel (0, best, window))
                best = w;
        dips.push_back (best);
    }
    ASSERT_EQ (dips.size(), 4u);
    for (size_t k = 1; k < dips.size(); ++k)
        EXPECT_NEAR ((dips[k] - dips[k - 1]) / rate, 0.5, 0.01);
    EXPECT_NEAR (unit.getPhaser().getLfoRate(), 2.0f, 1e-3f);
}

TEST (PhaserUnit, SynchronisedRatesFollowTheTempo)
{
    // clang-format off
    struct Case { double bpm; float syncValue; float rate; };
    const Case cases[] = {
        {120.0, 1.0f / 18.0f * 6.0f, 0.5f},   // entry 12, "1 bar"
        {120.0, 4.0f / 9.0f, 1.0f},           // entry 10, "1/2 bar"
        {120.0, 1.0f, 16.0f},                 // entry 0, "1/32 bar"
        {120.0, 0.0f, 0.0625f},               // entry 18, "8 bars"
        {300.0, 1.0f, 40.0f},
        {600.0, 1.0f, 40.0f},                 // held at the top of the model's range
        {0.0, 4.0f / 9.0f, 1.0f},             // no usable tempo: 120 BPM
        {-90.0, 4.0f / 9.0f, 1.0f},
        {std::numeric_limits<double>::quiet_NaN(), 4.0f / 9.0f, 1.0f},
        {std::numeric_limits<double>::infinity(), 4.0f / 9.0f, 1.0f},
    };
    // clang-format on
    TempoHead head;
    EffectHarness harness;
    for (const auto& c : cases)
    {
        harness.use (FxTypes::phaser, 48000.0, 64);
        harness.slot().updatePlayHead (&head);
        head.bpm = c.bpm;
        head.ppq = std::numeric_limits<double>::quiet_NaN();
        ctrl (harness, 7).setValue (1.0f);
        ctrl (harness, 8).setValue (c.syncValue);
        juce::AudioBuffer<float> block (2, 64);
        block.clear();
        harness.render (block);
        EXPECT_NEAR (phaserOf (harness).getPhaser().getLfoRate(), c.rate, 1e-4f)
            << c.bpm << ", " << c.syncValue;
        EXPECT_TRUE (std::isfinite (phaserOf (harness).getPhaser().getLfoPhase()));
        EXPECT_EQ (phaserOf (harness).getPosition().ppqPosition, 0.0);
    }

    // Exactly one half is free-running; the sync switch's modulation is never read.
    harness.use (FxTypes::phaser, 48000.0, 64);
    auto& unit = phaserOf (harness);
    ctrl (harness, 7).setValue (0.5f);
    harness.modulate (ctrl (harness, 7), [] (int) { return 0.4f; });
    juce::AudioBuffer<float> block (2, 64);
    block.clear();
    harness.render (block);
    EXPECT_NEAR (unit.getPhaser().getLfoRate(), 0.46f, 1e-4f);
}

TEST (PhaserModel, StagesBeyondTheCountRestAtZero)
{
    EffectStdPhaser18 m;
    m.setSampleRate (44100.0);
    m.setParameterValue (EffectStdPhaser18::numStagesIndex, 18.0);
    std::vector<float> left (512, 0.5f), right (512, -0.5f);
    m.processStereo (left.data(), right.data(), 512, nullptr, false);
    EXPECT_NE (m.getStageState (0, 17), 0.0f);

    m.setParameterValue (EffectStdPhaser18::numStagesIndex, 4.0);
    m.processStereo (left.data(), right.data(), 0, nullptr, false);
    for (int c = 0; c < 2; ++c)
        for (int k = 4; k < EffectStdPhaser18::maxStages; ++k)
            EXPECT_EQ (m.getStageState (c, k), 0.0f) << c << ", " << k;

    // Modulated beyond its range, the stage count stays within 2 .. 18.
    m.setParameterValue (EffectStdPhaser18::numStagesIndex, 40.0);
    EXPECT_EQ (m.getParameterValue (EffectStdPhaser18::numStagesIndex), 18.0);
    m.setParameterValue (EffectStdPhaser18::numStagesIndex, -3.0);
    EXPECT_EQ (m.getParameterValue (EffectStdPhaser18::numStagesIndex), 2.0);
}
} // namespace PhaserFxModuleTests
