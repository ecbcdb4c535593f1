/*
 * Runs a two-channel chorus in which each channel reads its delay line at a position swept by a
 * triangle LFO, low-passed and fractionally interpolated, and subtracts the tap back into the line
 * as feedback. updateCoefficients must run before processing, since it turns the normalised
 * parameters into gains, delay bounds in samples and both filters' coefficients. For each sample,
 * lfoDelay gives a target delay, smoothDelay low-passes it, readTap returns the heard and fed-back
 * values, the lines are written, and the one shared write index steps back. The LFO phases advance
 * once per block.
 */
#include "fx/modulation/EffectDimensionMod.h"

#include "fx/FxUnitHelpers.h"

#include <cmath>

namespace
{
constexpr float twoPi = juce::MathConstants<float>::twoPi;
constexpr float pi = juce::MathConstants<float>::pi;
// The delay table holds a fraction of 4096 samples; 4094 keeps the longest tap (plus the
// interpolator's second sample) within the line.
constexpr float delayScale = 4094.0f;
constexpr float smootherCornerTimesPi = 125.66371f; // pi x 40 Hz
} // namespace

EffectDimensionMod::EffectDimensionMod()
{
    name = "Dimension D Chorus";
    category = modulationCategory;
    description =
        "Universal modulation algorithm inspired from the Roland Dimension D chorus algorithm. It works "
        "like the Universal Mod algorithm, but with an additional branch from each chorus unit output, "
        "being high-passed and sent to the other stereo channel mixer.";
    tag = "DDMOD";

    addParameterWithRange ("Min delay", samplesToTime, millisecondUnit, 0, lineLength, false, 0.05f, 0.5f);
    addParameterWithRange ("Max delay", samplesToTime, millisecondUnit, 0, lineLength, false, 0.12f, 0.5f);
    addParameter ("Rate", 2, false, 0.12f, 0.5f);
    addParameter ("Feedback", 5, false, 0.6f, 0.5f);
    addParameter ("Cutoff", 0, false, 0.1f, 0.5f);
    addParameter ("Dry/Wet", 4, false, 0.5f, 0.5f);
    addParameter ("HPF Out", 12, true, 0.0f, 0.5f);

    reset();
}

void EffectDimensionMod::reset()
{
    for (auto& line : delayLines)
        line.fill (0.0f);
    // writeIndex starts at the last slot and steps downwards, so a slot j above the write index
    // holds the sample written j steps ago.
    writeIndex = mask;
    lfoPhase = {1.0f, 1.0f + pi}; // half a cycle apart
    smoothState = {};
    tapState = {};
    highPassState = {};
}

void EffectDimensionMod::updateCoefficients()
{
    const auto p = [this] (int index) { return normalised[(size_t) index]; };
    const float rate = (float) sampleRate;

    // Maps normalised 0..1 to -0.98..0.98: 0 gives -0.98, 0.5 gives 0 and 1 gives 0.98. The write
    // step subtracts feedback times the tap, so a positive value inverts what is fed back.
    feedback = 2.0f * (0.98f * p (feedbackIndex) + 0.01f) - 1.0f;
    lfoRate = (float) getParameterValue (rateIndex);
    minDelay = p (minDelayIndex) * delayScale;
    maxDelay = p (maxDelayIndex) * delayScale;

    const float mix = p (dryWetIndex);
    // Below one half the dry stays at full level while the wet rises. For example, 0.25 gives dry
    // 1 and wet 0.5, 0.5 gives both 1, and 0.75 gives dry 0.5 and wet 1.
    dryGain = mix > 0.5f ? 1.0f - 2.0f * (mix - 0.5f) : 1.0f;
    wetGain = mix > 0.5f ? 1.0f : 2.0f * mix;

    // The control's lowest normalised position switches the cross branch off. Any other value is
    // read as decibels, so -6 gives about 0.5.
    highPassGain =
        p (hpfOutIndex) == 0.0f ? 0.0f : std::pow (10.0f, (float) getParameterValue (hpfOutIndex) / 20.0f);

    // This is a bilinear one-pole low-pass at 40 Hz. At 48 kHz, k is about 0.00262, so b0 and b1
    // are about 0.0026 and a1 is about -0.9948.
    const float k = std::tan (smootherCornerTimesPi / rate);
    smoothB0 = smoothB1 = k / (k + 1.0f);
    smoothA1 = (k - 1.0f) / (k + 1.0f);

    // Limiting the cutoff below Nyquist keeps the tangent finite. The stage is a bilinear one-pole
    // high-pass with b1 = -b0.
    const float cutoff =
        (float) FxUnitHelpers::limitBelowNyquist (getParameterValue (cutoffIndex), sampleRate);
    const float kc = std::tan (pi * cutoff / rate);
    highPassB0 = 1.0f / (kc + 1.0f);
    highPassB1 = -1.0f / (kc + 1.0f);
    highPassA1 = (kc - 1.0f) / (kc + 1.0f);
}

float EffectDimensionMod::phaseIncrement() const noexcept
{
    // Gives radians per sample; at 1 Hz and 48 kHz this is about 0.000131.
    return (float) ((double) (twoPi * lfoRate) / sampleRate);
}

float EffectDimensionMod::lfoDelay (int c, float advance) noexcept
{
    auto& phase = lfoPhase[(size_t) c];
    // The stored phase drops by one cycle the first time phase plus advance passes two pi, so the
    // later samples of the block see a wrapped sum.
    if (phase + advance > twoPi)
        phase -= twoPi;
    const float t = triangle (phase + advance);
    // With minDelay 204.7 and maxDelay 491.3, t = 1 gives 492.3 samples. The added sample keeps j
    // at 1 or more, so readTap never reads the slot about to be written.
    return minDelay + (maxDelay - minDelay) * (0.5f * t + 0.5f) + 1.0f;
}

float EffectDimensionMod::smoothDelay (int c, float target) noexcept
{
    auto& state = smoothState[(size_t) c];
    // Transposed direct form: state carries b1 x - a1 y over to the next sample.
    const float y = smoothB0 * target + state;
    state = smoothB1 * target - smoothA1 * y;
    return y;
}

EffectDimensionMod::Tap EffectDimensionMod::readTap (int c, float delay) noexcept
{
    const auto& line = delayLines[(size_t) c];
    // Example: delay 300.25 gives j = 300, a = the sample 300 steps old, b = the one 301 old, and
    // eta = 0.75.
    const float whole = std::floor (delay);
    const int j = (int) whole;
    const float a = line[(size_t) ((writeIndex + j) & mask)];
    const float b = line[(size_t) ((writeIndex + j + 1) & mask)];

    // What is heard: first-order all-pass interpolation between the two neighbouring samples.
    const float eta = whole - delay + 1.0f;
    const float heard = eta * a + b - eta * tapState[(size_t) c];
    tapState[(size_t) c] = heard;

    // What is fed back: a plain blend of the two. The all-pass tap can exceed every sample in the
    // line while the delay moves fast, and with the feedback near 0.98 a fast, deep sweep then
    // rings up without end; a blend never exceeds the line, so the loop only ever decays.
    const float fedBack = a + (b - a) * (1.0f - eta);
    return {heard, fedBack};
}

float EffectDimensionMod::highPass (int c, float tap) noexcept
{
    auto& state = highPassState[(size_t) c];
    const float h = highPassB0 * tap + state;
    state = highPassB1 * tap - highPassA1 * h;
    return h;
}

void EffectDimensionMod::flushStates() noexcept
{
    // Runs once per block on the tap and high-pass states only; smoothState and the LFO phases are
    // left as they are.
    for (auto* states : {&tapState, &highPassState})
        for (auto& s : *states)
            s = flushTiny (s);
}

void EffectDimensionMod::processStereo (float* left, float* right, int numSamples, const HostPosition*,
                                        bool monoInput)
{
    // Returns with the buffers untouched when beginProcessing reports false.
    if (!beginProcessing())
        return;

    // The increment is read once per call, so a rate change takes effect from the next block.
    const float inc = phaseIncrement();
    for (int i = 0; i < numSamples; ++i)
    {
        const float x0 = left[i];
        // A mono input feeds the left sample to both lines.
        const float x1 = monoInput ? x0 : right[i];
        const float advance = inc * (float) i;
        const float d0 = lfoDelay (0, advance), d1 = lfoDelay (1, advance);
        const auto t0 = readTap (0, smoothDelay (0, d0));
        const auto t1 = readTap (1, smoothDelay (1, d1));
        const float tap0 = t0.heard, tap1 = t1.heard;

        // Both taps are read before either write, so a tap never sees the sample being written in
        // this step.
        delayLines[0][(size_t) writeIndex] = flushTiny (x0 - feedback * t0.fedBack);
        delayLines[1][(size_t) writeIndex] = flushTiny (x1 - feedback * t1.fedBack);
        // A single step after both writes moves both channels together; & mask wraps 0 to 4095.
        writeIndex = (writeIndex - 1) & mask;

        // Each channel subtracts the other channel's high-passed tap.
        const float h0 = highPass (0, tap0), h1 = highPass (1, tap1);
        const float crossGain = wetGain * highPassGain;
        left[i] = dryGain * x0 + wetGain * tap0 - crossGain * h1;
        right[i] = dryGain * x1 + wetGain * tap1 - crossGain * h0;
    }

    // Each phase gains the whole block's advance here; a phase past two pi is wrapped by lfoDelay
    // during the next call.
    for (auto& phase : lfoPhase)
        phase += inc * (float) numSamples;
    flushStates();
}

void EffectDimensionMod::processMono (float* data, int numSamples, const HostPosition*)
{
    if (!beginProcessing())
        return;

    const float inc = phaseIncrement();
    for (int i = 0; i < numSamples; ++i)
    {
        const float x = data[i];
        const float advance = inc * (float) i;
        const float d = lfoDelay (0, advance);
        lfoDelay (1, advance); // the second LFO keeps its place
        const auto t = readTap (0, smoothDelay (0, d));
        const float tap = t.heard;

        delayLines[0][(size_t) writeIndex] = flushTiny (x - feedback * t.fedBack);
        writeIndex = (writeIndex - 1) & mask;

        // The single channel adds its own high-passed tap.
        data[i] = dryGain * x + wetGain * tap + wetGain * highPassGain * highPass (0, tap);
    }

    for (auto& phase : lfoPhase)
        phase += inc * (float) numSamples;
    flushStates();
}
