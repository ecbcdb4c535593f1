// Every effect unit against hostile conditions: six sample rates, four block sizes, silence,
// full-scale noise and a +24 dB sine, every control at 0, 0.5 and 1 and swept by a modulation
// connection. The whole cross-product is large, so the cases cover it in four passes:
//   - every rate x every block size, at the default settings;
//   - every control at 0, 0.5 and 1 (one at a time, and all together), at 48 kHz in 256- and
//     7-sample blocks;
//   - the defaults and every control at 0 and 1 (one at a time, and all together) at 8 and
//     192 kHz;
//   - every control swept by a modulation connection beyond both ends of its range, at 44.1 and
//     96 kHz.
// Each render runs silence, noise, the sine and a silent tail: the output stays finite and
// bounded, nothing allocates while the slot processes, and the tail dies away (below -60 dB at
// the defaults, never growing elsewhere). A last pass runs without flush-to-zero and checks that
// a unit at rest settles to exact zeros rather than idling in subnormal numbers.

#include "fx/EffectHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace
{
// Far above what a stable unit gives a +24 dB sine with +12 dB of input and output gain and its
// strongest resonance, far below a blow-up.
constexpr float maxOutput = 1.0e5f;
constexpr float sineAmplitude = 15.848932f; // +24 dB
constexpr float sineFrequency = 440.0f;
constexpr double leadSeconds = 0.02, noiseSeconds = 0.1, sineSeconds = 0.1;
constexpr float tailEndLevel = 1.0e-3f; // -60 dB below full scale
constexpr double windowSeconds = 0.05;

struct Stimulus
{
    juce::AudioBuffer<float> audio;
    int tailStart = 0;
};

/** Silence, full-scale noise, a +24 dB sine (different on the two channels), then silence. */
Stimulus makeStimulus (double sampleRate, double tailSeconds)
{
    const auto samples = [sampleRate] (double seconds) { return (int) std::lround (seconds * sampleRate); };
    const int lead = samples (leadSeconds), noise = samples (noiseSeconds), sine = samples (sineSeconds);
    Stimulus s;
    s.tailStart = lead + noise + sine;
    s.audio.setSize (2, s.tailStart + samples (tailSeconds));
    s.audio.clear();

    std::mt19937 rng (7);
    std::uniform_real_distribution<float> dist (-1.0f, 1.0f);
    for (int c = 0; c < 2; ++c)
    {
        float* x = s.audio.getWritePointer (c);
        for (int i = lead; i < lead + noise; ++i)
            x[i] = dist (rng);
        const float phase = (float) c * 0.7f;
        for (int i = 0; i < sine; ++i)
            x[lead + noise + i] =
                sineAmplitude * std::sin (phase + juce::MathConstants<float>::twoPi * sineFrequency *
                                                      (float) i / (float) sampleRate);
    }
    return s;
}

float peak (const juce::AudioBuffer<float>& b, int start, int length)
{
    return juce::jmax (b.getMagnitude (0, start, length), b.getMagnitude (1, start, length));
}

float rms (const juce::AudioBuffer<float>& b, int start, int length)
{
    return juce::jmax (b.getRMSLevel (0, start, length), b.getRMSLevel (1, start, length));
}

::testing::AssertionResult finiteAndBounded (const juce::AudioBuffer<float>& out)
{
    for (int c = 0; c < out.getNumChannels(); ++c)
        for (int i = 0; i < out.getNumSamples(); ++i)
        {
            const float y = out.getSample (c, i);
            if (!std::isfinite (y) || std::abs (y) > maxOutput)
                return ::testing::AssertionFailure() << "channel " << c << ", sample " << i << " is " << y;
        }
    return ::testing::AssertionSuccess();
}

enum class Tail
{
    ends, // below -60 dB by its end
    fades, // no louder at its end than at its start, beyond what the unit sounds by itself
    echoes // the same, measured against the loudest it was before its second half
};

Tail fadingTail (const EffectUnitCase& c)
{
    return c.echoes ? Tail::echoes : Tail::fades;
}

/** Renders the stimulus through the harness and checks everything a render must show. */
void checkRender (EffectHarness& harness, double tailSeconds, Tail tail, const juce::String& what,
                  float ownSoundLevel = 0.0f)
{
    SCOPED_TRACE (what.toStdString());
    const juce::ScopedNoDenormals noDenormals; // as the processor's audio block runs
    const auto stimulus = makeStimulus (harness.sampleRate, tailSeconds + windowSeconds);
    AllocationCounter::reset();
    const auto out = harness.render (stimulus.audio);

    EXPECT_EQ (AllocationCounter::count(), 0);
    ASSERT_TRUE (finiteAndBounded (out));

    const int window = (int) (windowSeconds * harness.sampleRate);
    const int end = out.getNumSamples() - window;
    if (tail == Tail::ends)
    {
        EXPECT_LT (peak (out, end, window), tailEndLevel);
        return;
    }
    float reference = rms (out, stimulus.tailStart, window);
    if (tail == Tail::echoes)
        for (int start = 0; start + window <= (stimulus.tailStart + end) / 2; start += window / 2)
            reference = juce::jmax (reference, rms (out, start, window));
    EXPECT_LE (rms (out, end, window), reference * 1.01f + 1.0e-6f + ownSoundLevel);
}

class EffectRobustness : public ::testing::TestWithParam<EffectUnitCase>
{
};
} // namespace

TEST_P (EffectRobustness, EveryRateAndBlockSizeAtTheDefaults)
{
    const auto& c = GetParam();
    EffectHarness harness;
    for (double rate : {22050.0, 32000.0, 44100.0, 48000.0, 96000.0, 192000.0})
        for (int blockSize : {1, 7, 256, 4096})
        {
            harness.use (c.type, rate, blockSize);
            ASSERT_NE (harness.unit(), nullptr);
            checkRender (harness, c.tailSeconds, Tail::ends,
                         juce::String (rate) + " Hz, blocks of " + juce::String (blockSize));
        }
}

TEST_P (EffectRobustness, EveryControlAtItsEnds)
{
    const auto& c = GetParam();
    EffectHarness harness;
    for (int blockSize : {256, 7})
    {
        for (int k = 0; k < EffectHarness::numControls; ++k)
            for (float value : {0.0f, 0.5f, 1.0f})
            {
                harness.use (c.type, 48000.0, blockSize);
                harness.control (k).setValue (value);
                checkRender (harness, c.tailSeconds, fadingTail (c),
                             EffectHarness::controlName (k) + " at " + juce::String (value) + ", blocks of " +
                                 juce::String (blockSize),
                             c.ownSoundLevel);
            }

        for (float value : {0.0f, 1.0f})
        {
            harness.use (c.type, 48000.0, blockSize);
            for (int k = 0; k < EffectHarness::numControls; ++k)
                harness.control (k).setValue (value);
            checkRender (harness, c.tailSeconds, fadingTail (c), "every control at " + juce::String (value),
                         c.ownSoundLevel);
        }
    }
}

TEST_P (EffectRobustness, EveryControlAtItsEndsAtTheLowestAndHighestRates)
{
    // Cutoffs, delay times and rates meet Nyquist or the longest line here. A second of tail
    // shows most units fading; the slowest run their whole swell and fade at 8 kHz, where a long
    // tail is cheap.
    const auto& c = GetParam();
    const double shortTail = juce::jmin (c.tailSeconds, 1.0);
    EffectHarness harness;
    for (double rate : {8000.0, 192000.0})
    {
        const double tail = rate == 8000.0 ? juce::jmax (shortTail, c.slowestFadeSeconds) : shortTail;
        harness.use (c.type, rate, 256);
        checkRender (harness, tail, fadingTail (c), "defaults, " + juce::String (rate) + " Hz",
                     c.ownSoundLevel);
        for (int k = -1; k < EffectHarness::numControls; ++k)
            for (float value : {0.0f, 1.0f})
            {
                harness.use (c.type, rate, 256);
                for (int j = 0; j < EffectHarness::numControls; ++j)
                    if (j == k || k < 0)
                        harness.control (j).setValue (value);
                checkRender (harness, tail, fadingTail (c),
                             (k < 0 ? juce::String ("every control") : EffectHarness::controlName (k)) +
                                 " at " + juce::String (value) + ", " + juce::String (rate) + " Hz",
                             c.ownSoundLevel);
            }
    }
}

TEST_P (EffectRobustness, EveryControlSweptByModulation)
{
    const auto& c = GetParam();
    EffectHarness harness;
    for (double rate : {44100.0, 96000.0})
        for (int k = 0; k < EffectHarness::numControls; ++k)
        {
            harness.use (c.type, rate, 256);
            // A triangle from -1 to +1 and back every tenth of a second: past both ends.
            const double period = 0.1 * rate;
            harness.modulate (harness.control (k), [period] (int i) {
                const double u = std::fmod ((double) i / period, 1.0);
                return (float) (u < 0.5 ? 4.0 * u - 1.0 : 3.0 - 4.0 * u);
            });
            checkRender (harness, c.tailSeconds, fadingTail (c),
                         EffectHarness::controlName (k) + " modulated at " + juce::String (rate) + " Hz",
                         c.ownSoundLevel);
        }
}

TEST_P (EffectRobustness, ARestingUnitSettlesToExactZeros)
{
    // Without flush-to-zero: a unit whose states decayed into subnormal numbers would idle there.
    const auto& c = GetParam();
    const bool wereDisabled = juce::FloatVectorOperations::areDenormalsDisabled();
    juce::FloatVectorOperations::disableDenormalisedNumberSupport (false);

    EffectHarness harness (c.type, 48000.0, 256);
    const auto stimulus = makeStimulus (48000.0, c.tailSeconds + 2.0);
    const auto out = harness.render (stimulus.audio);
    juce::FloatVectorOperations::disableDenormalisedNumberSupport (wereDisabled);

    const int last = (int) (0.5 * 48000.0);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = out.getNumSamples() - last; i < out.getNumSamples(); ++i)
            ASSERT_NE (std::fpclassify (out.getSample (ch, i)), FP_SUBNORMAL)
                << "channel " << ch << ", sample " << i << ": " << out.getSample (ch, i);
}

TEST_P (EffectRobustness, AClearedUnitPlaysAgainAfterANonFiniteBlock)
{
    // A NaN that reached a unit stays in its lines and filters until the chain clears them, in
    // place and without allocating; its settings stay.
    const auto& c = GetParam();
    const double rate = 48000.0;
    EffectHarness harness (c.type, rate, 256);
    for (int k = 3; k < EffectHarness::numControls; ++k)
        harness.control (k).setValue (0.7f);
    const auto stimulus = makeStimulus (rate, 0.0);
    harness.render (stimulus.audio);

    juce::AudioBuffer<float> broken (2, 256);
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (broken.getWritePointer (ch), std::nanf (""), 256);
    harness.render (broken);

    AllocationCounter::reset();
    {
        const AllocationCounter::Scope counting;
        harness.clearSignalState();
    }
    EXPECT_EQ (AllocationCounter::count(), 0);
    for (int k = 3; k < EffectHarness::numControls; ++k)
        EXPECT_FLOAT_EQ (harness.control (k).getValue(), 0.7f);

    const juce::ScopedNoDenormals noDenormals;
    const auto out = harness.render (stimulus.audio);
    ASSERT_TRUE (finiteAndBounded (out));
    EXPECT_GT (rms (out, stimulus.tailStart - (int) (windowSeconds * rate), (int) (windowSeconds * rate)),
               1.0e-3f);
}

INSTANTIATE_TEST_SUITE_P (AllUnits, EffectRobustness, ::testing::ValuesIn (effectUnitCases()),
                          [] (const ::testing::TestParamInfo<EffectUnitCase>& testInfo) {
                              return (juce::String (testInfo.param.type) + "_" +
                                      getFxTypeName (testInfo.param.type))
                                  .retainCharacters (
                                      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_")
                                  .toStdString();
                          });
