#include "synth/filters/SynthFilter.h"

#include "platform/VectorOps.h"

#include <cmath>
#include <cstring>

namespace
{
/** The lowest rate at which every model is stable up to maxCutoff (about 0.45 of the rate). */
constexpr float lowestFullRangeRate = 44100.0f;
} // namespace

SynthFilter::SynthFilter (juce::String displayName, juce::String categoryName)
    : name (std::move (displayName)), category (std::move (categoryName))
{
}

void SynthFilter::setParameters (bool updateNow, float newCutoff, float newResonance)
{
    // Written so that NaN lands on the floor: a modulated cutoff or resonance may be anything.
    // Below Nyquist at every host rate: under 44.1 kHz the top of the range scales with the rate
    // (20 kHz at 22.05 or 32 kHz would lie at or above Nyquist).
    const auto ceiling = sampleRate > 0.0f && sampleRate < lowestFullRangeRate
                             ? maxCutoff * sampleRate / lowestFullRangeRate
                             : maxCutoff;
    newCutoff = newCutoff > minCutoff ? std::min (newCutoff, ceiling) : minCutoff;
    if (std::isnan (newResonance))
        newResonance = minResonance;

    if (newCutoff == cutoff && newResonance == resonance)
        return;

    cutoff = newCutoff;
    resonance = newResonance;

    if (updateNow)
        updateCoefficients();
    else
        dirty = true;
}

void SynthFilter::prepare (float newSampleRate)
{
    sampleRate = newSampleRate;
    reset();
    dirty = true;
}

void SynthFilter::processBlock (float* io, const float* cutoffBlock, const float* resonanceBlock,
                                int numSamples)
{
    if (dirty)
    {
        dirty = false;
        updateCoefficients();
    }

    process (io, cutoffBlock, resonanceBlock, numSamples);
}

bool SynthFilter::processPairBlock (SynthFilter& other, float* left, float* right, const float* cutoffBlock,
                                    const float* resonanceBlock, int numSamples,
                                    FilterDriveStage::Pair* drive, const SecondPair* second)
{
    // The two of a voice run in step only when they start from the same place.
    if (refreshCountdown != other.refreshCountdown ||
        (second != nullptr && second->left.refreshCountdown != second->right.refreshCountdown))
        return false;
    // Only the left models' coefficients are used; the right ones wait until they run alone.
    for (auto* model : {this, second != nullptr ? &second->left : nullptr})
        if (model != nullptr && model->dirty)
        {
            model->dirty = false;
            model->updateCoefficients();
        }
    return processPair (other, left, right, cutoffBlock, resonanceBlock, numSamples, drive, second);
}

bool SynthFilter::processFourBlock (const SecondPair* voices, int numSamples, FilterDriveStage* const* drives)
{
#if RYX_SIMD_AVX2
    if (!SimdFloat8::isAvailable())
        return false;
    for (int v = 0; v < 4; ++v)
        if (voices[v].left.refreshCountdown != voices[v].right.refreshCountdown)
            return false;
    jassert (&voices[0].left == this);
    for (int v = 0; v < 4; ++v)
        if (auto& model = voices[v].left; model.dirty)
        {
            model.dirty = false;
            model.updateCoefficients();
        }
    return processFour (voices, numSamples, drives);
#else
    juce::ignoreUnused (voices, numSamples, drives);
    return false;
#endif
}

bool SynthFilter::isConstant (const float* block, int numSamples) noexcept
{
    if (block[0] != block[numSamples - 1])
        return false;

    // One finite value repeated shows in a bytewise comparison with the block shifted by a
    // sample, cheaper than the range scan; an infinite one still goes by the range.
    if (numSamples >= 2 && std::isfinite (block[0]) &&
        std::memcmp (block, block + 1, sizeof (float) * (size_t) (numSamples - 1)) == 0)
        return true;

    const auto range = VectorOps::findMinAndMax (block, numSamples);
    return range.getEnd() - range.getStart() == 0.0f;
}
