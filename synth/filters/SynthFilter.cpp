#include "synth/filters/SynthFilter.h"

#include "platform/VectorOps.h"

#include <cmath>

namespace
{
/** The highest cutoff as a share of the sample rate. */
constexpr float highestCutoffRatio = 0.45f;
} // namespace

SynthFilter::SynthFilter (juce::String displayName, juce::String categoryName)
    : name (std::move (displayName)), category (std::move (categoryName))
{
}

void SynthFilter::setParameters (bool updateNow, float newCutoff, float newResonance)
{
    // Written so that NaN lands on the floor: a modulated cutoff or resonance may be anything.
    // Below Nyquist at every host rate: at 22.05 or 32 kHz the top of the range would not be.
    const auto ceiling =
        sampleRate > 0.0f ? std::min (maxCutoff, highestCutoffRatio * sampleRate) : maxCutoff;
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

bool SynthFilter::isConstant (const float* block, int numSamples) noexcept
{
    if (block[0] != block[numSamples - 1])
        return false;

    const auto range = VectorOps::findMinAndMax (block, numSamples);
    return range.getEnd() - range.getStart() == 0.0f;
}
