/*
 * Runs the ten-voice ensemble one sample at a time. For each voice, tapDelay gives a smoothed,
 * triangle-swept delay, preDelayOutput reads the long pre-delay, the input is written into that
 * pre-delay, and runModLine pushes the pre-delayed sample through the short feedback line and
 * returns its tap. After the voices, advancePositions moves every index down one; endCall then
 * commits the pre-delay glide and advances the LFO phases. updateCoefficients derives gains, pans,
 * rates, the delay range and the smoother from the normalised parameters.
 */
#include "fx/modulation/EffectDecaMod.h"

#include <cmath>

namespace
{
constexpr float twoPi = juce::MathConstants<float>::twoPi;
constexpr int half = EffectDecaMod::numVoices / 2;
// The longest modulated delay: its tap then reads at most 4095 positions behind the write.
constexpr float longestDelay = 4093.0f;
constexpr float smootherCornerTimesPi = 125.66371f; // pi x 40 Hz
constexpr float monoVoiceGain = 0.2f, stereoVoiceGain = 0.5f;
} // namespace

EffectDecaMod::EffectDecaMod() : preDelayLines (new float[(size_t) numVoices * preDelayLength])
{
    name = "Deca-Mod (Sony DPS M7)";
    category = modulationCategory;
    description = "A modulation algorithm, inspired from the Sony DPS M7, with 10 simple delay lines and 10 "
                  "modulated delay lines to get chorus/flanger sounds.";
    tag = "DECAMOD";

    addParameterWithRange ("Min delay", samplesToTime, millisecondUnit, 0, modLineLength, false, 0.05f, 0.5f);
    addParameterWithRange ("Amount", samplesToTime, millisecondUnit, 0, modLineLength, false, 0.12f, 0.5f);
    addParameter ("Rate", 2, false, 0.3f, 0.5f);
    addParameter ("Feedback", 5, false, 0.6f, 0.5f);
    // The order must match ParameterIndex: the two entries named "Variations" are index 4 (rate
    // spread) and index 5 (pre-delay and pan spread).
    addParameter ("Variations", 4, false, 0.0f, 0.5f);
    addParameter ("Variations", 4, false, 0.0f, 0.5f);
    addParameterWithRange ("Pre-delay", samplesToTime, millisecondUnit, 0, preDelayLength, false, 0.12f,
                           0.5f);
    addParameter ("Dry/Wet", 4, false, 0.5f, 0.5f);

    reset();
}

void EffectDecaMod::reset()
{
    std::fill (preDelayLines.get(), preDelayLines.get() + (size_t) numVoices * preDelayLength, 0.0f);
    preWriteIndex = 0;
    for (size_t k = 0; k < (size_t) numVoices; ++k)
        preReadIndex[k] = preTargetIndex[k] = preLength[k] & preMask;

    for (auto& line : modLines)
        line.fill (0.0f);
    // Write positions count downwards, so each line starts at its top index.
    modWriteIndex = modMask;

    // Every instance starts its LFOs somewhere else.
    juce::Random random (1);
    random.setSeedRandomly();
    random.setSeedRandomly();
    for (auto& phase : lfoPhase)
        phase = 2.0f * random.nextFloat();

    smoothState = {};
}

void EffectDecaMod::updateLengths() noexcept
{
    const float p6 = normalised[preDelayIndex], p5 = normalised[spreadVariationIndex];
    // The control is cubed: p6 = 0.5 gives 0.125 × 524287 ≈ 65535 samples.
    const float base = p6 * p6 * p6 * (float) preMask;
    for (int n = 0; n < half; ++n)
    {
        const float exponent = (float) (n - 2) / 4.0f;
        // Pair n gets base × 10^(p5·(n − 2)/4); at p5 = 1 the five pairs span about 0.32 to 3.16
        // times base.
        const int length = (int) std::floor (base * std::pow (10.0f, p5 * exponent));
        for (int k : {n, n + half})
        {
            preLength[(size_t) k] = length;
            // The index counts down and moves with every write, so a read here returns the sample
            // written length + 1 steps earlier.
            preTargetIndex[(size_t) k] = (preWriteIndex + 1 + length) & preMask;
        }
    }
}

void EffectDecaMod::updateCoefficients()
{
    updateLengths();

    const auto p = [this] (int index) { return normalised[(size_t) index]; };

    for (int n = 1; n < half; ++n)
    {
        // Pair n sits 0.5·p5^n off centre: at p5 = 0.5, pair 1 pans to 0.25 and 0.75 and pair 4 to
        // about 0.47 and 0.53.
        const float spread = 0.5f * std::pow (p (spreadVariationIndex), (float) n);
        panRight[(size_t) n] = 0.5f - spread;
        panRight[(size_t) (n + half)] = 0.5f + spread;
    }
    panRight[0] = 0.0f;
    panRight[half] = 1.0f;

    const float mix = p (dryWetIndex);
    // A mix of 0..0.5 raises the wet gain from 0 to 1 at full dry, and 0.5..1 lowers the dry gain
    // to 0; for example, 0.75 gives dry 0.5 and wet 1.
    dryGain = mix <= 0.5f ? 1.0f : 1.0f - 2.0f * (mix - 0.5f);
    wetGain = mix <= 0.5f ? 2.0f * mix : 1.0f;

    // Maps 0..1 onto −0.98..0.98, so the feedback magnitude stays below 1.
    feedback = 2.0f * (0.98f * p (feedbackIndex) + 0.01f) - 1.0f;
    const float depth = p (amountIndex);
    minDelay = p (minDelayIndex) * longestDelay;
    maxDelay = juce::jmin (minDelay + depth * depth * depth * longestDelay, longestDelay);

    const float base = (float) getParameterValue (rateIndex);
    for (int n = 0; n < half; ++n)
    {
        // Pair n runs at base × 10^((2·p4 − 1)·n/4): p4 = 0.5 keeps all rates equal, while p4 = 1
        // puts pair 4 a decade above pair 0.
        const float r = base * std::pow (10.0f, (2.0f * p (rateVariationIndex) - 1.0f) * (float) n / 4.0f);
        lfoRate[(size_t) n] = lfoRate[(size_t) (n + half)] = r;
    }

    // This is a bilinear one-pole low-pass at 40 Hz for the tap delays; at 48 kHz, k and b0 are
    // both about 0.0026.
    const float k = std::tan (smootherCornerTimesPi / (float) sampleRate);
    smoothB0 = smoothB1 = k / (k + 1.0f);
    smoothA1 = (k - 1.0f) / (k + 1.0f);
}

std::array<float, EffectDecaMod::numVoices> EffectDecaMod::phaseIncrements() const noexcept
{
    std::array<float, numVoices> increments{};
    for (size_t k = 0; k < increments.size(); ++k)
        increments[k] = (float) ((double) (twoPi * lfoRate[k]) / sampleRate);
    return increments;
}

float EffectDecaMod::tapDelay (int k, int i, const std::array<float, numVoices>& increments) noexcept
{
    const auto v = (size_t) k;
    const float advance = increments[v] * (float) i;
    if (lfoPhase[v] + advance > twoPi)
        lfoPhase[v] -= twoPi;
    const float target =
        minDelay + (maxDelay - minDelay) * (0.5f * triangle (lfoPhase[v] + advance) + 0.5f) + 1.0f;

    const float y = smoothB0 * target + smoothState[v];
    smoothState[v] = smoothB1 * target - smoothA1 * y;
    return y;
}

float EffectDecaMod::preDelayOutput (int k, int i, int n) const noexcept
{
    const auto v = (size_t) k;
    const float* line = preLine (k);
    const int r = preReadIndex[v], g = preTargetIndex[v];
    if (r == g)
        return line[r];

    // The two weights add up to 1 at every sample, also in one-sample calls.
    const float toTarget = (float) i / (float) n;
    return (1.0f - toTarget) * line[r] + toTarget * line[g];
}

float EffectDecaMod::runModLine (int k, float preDelayed, float delay) noexcept
{
    auto& line = modLines[(size_t) k];
    const float whole = std::floor (delay);
    const int j = (int) whole;
    const float f = delay - whole;
    // Positions above modWriteIndex hold older samples because the write index counts down; j and
    // j + 1 are interpolated by the fraction f.
    const float tap = line[(size_t) ((modWriteIndex + j) & modMask)] * (1.0f - f) +
                      line[(size_t) ((modWriteIndex + j + 1) & modMask)] * f;
    line[(size_t) modWriteIndex] = flushTiny (preDelayed - feedback * tap);
    return tap;
}

void EffectDecaMod::advancePositions() noexcept
{
    modWriteIndex = (modWriteIndex - 1) & modMask;
    preWriteIndex = (preWriteIndex - 1) & preMask;
    for (size_t k = 0; k < (size_t) numVoices; ++k)
    {
        preReadIndex[k] = (preReadIndex[k] - 1) & preMask;
        preTargetIndex[k] = (preTargetIndex[k] - 1) & preMask;
    }
}

void EffectDecaMod::endCall (int numSamples, const std::array<float, numVoices>& increments) noexcept
{
    preReadIndex = preTargetIndex;
    for (size_t k = 0; k < (size_t) numVoices; ++k)
        lfoPhase[k] += increments[k] * (float) numSamples;
}

void EffectDecaMod::processStereo (float* left, float* right, int numSamples, const HostPosition*,
                                   bool monoInput)
{
    if (!beginProcessing())
        return;

    const auto increments = phaseIncrements();
    for (int i = 0; i < numSamples; ++i)
    {
        const float xLeft = left[i];
        const float xRight = monoInput ? xLeft : right[i];
        float sumLeft = 0.0f, sumRight = 0.0f;

        for (int k = 0; k < numVoices; ++k)
        {
            const float delay = tapDelay (k, i, increments);
            const float preDelayed = preDelayOutput (k, i, numSamples);
            preLine (k)[preWriteIndex] = k < half ? xLeft : xRight;
            const float tap = runModLine (k, preDelayed, delay);
            sumLeft += (1.0f - panRight[(size_t) k]) * tap;
            sumRight += panRight[(size_t) k] * tap;
        }

        // Each tap's pan weights add to 1 across the two sides, and the summed wet signal is
        // scaled by 0.5 and the wet gain.
        left[i] = xLeft * dryGain + wetGain * stereoVoiceGain * sumLeft;
        right[i] = wetGain * stereoVoiceGain * sumRight + xRight * dryGain;
        advancePositions();
    }

    endCall (numSamples, increments);
}

void EffectDecaMod::processMono (float* data, int numSamples, const HostPosition*)
{
    if (!beginProcessing())
        return;

    const auto increments = phaseIncrements();
    for (int i = 0; i < numSamples; ++i)
    {
        const float x = data[i];
        float sum = 0.0f;
        for (int k = 0; k < numVoices; ++k)
        {
            const float delay = tapDelay (k, i, increments);
            const float preDelayed = preDelayOutput (k, i, numSamples);
            preLine (k)[preWriteIndex] = x;
            sum += runModLine (k, preDelayed, delay);
        }
        // In mono, all ten voices take the same input and are summed unpanned, scaled by 0.2
        // instead of 0.5.
        data[i] = sum * (wetGain * monoVoiceGain) + x * dryGain;
        advancePositions();
    }

    endCall (numSamples, increments);
}
