#include "synth/filters/SynthFilter.h"

#include "platform/VectorOps.h"

SynthFilter::SynthFilter (juce::String displayName, juce::String categoryName)
    : name (std::move (displayName)), category (std::move (categoryName))
{
}

void SynthFilter::setParameters (bool updateNow, float newCutoff, float newResonance)
{
    newCutoff = newCutoff < minCutoff ? minCutoff : std::min (newCutoff, maxCutoff);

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
                                    const float* resonanceBlock, int numSamples)
{
    // The two run in step only when they start from the same place.
    if (refreshCountdown != other.refreshCountdown)
        return false;

    for (auto* filter : {this, &other})
        if (filter->dirty)
        {
            filter->dirty = false;
            filter->updateCoefficients();
        }

    return processPair (other, left, right, cutoffBlock, resonanceBlock, numSamples);
}

bool SynthFilter::isConstant (const float* block, int numSamples) noexcept
{
    if (block[0] != block[numSamples - 1])
        return false;

    const auto range = VectorOps::findMinAndMax (block, numSamples);
    return range.getEnd() - range.getStart() == 0.0f;
}
