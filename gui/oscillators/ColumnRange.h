#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The smallest and largest of count samples (count >= 1), for the per-pixel columns the
    oscillator displays draw. */
namespace ColumnRange
{
/** From this many samples the vector search is quicker than the plain loop. */
inline constexpr int vectorSearchMinimum = 8;

inline juce::Range<float> of (const float* samples, int count) noexcept
{
    if (count >= vectorSearchMinimum)
        return juce::FloatVectorOperations::findMinAndMax (samples, count);
    auto lo = samples[0], hi = samples[0];
    for (int k = 1; k < count; ++k)
    {
        lo = juce::jmin (lo, samples[k]);
        hi = juce::jmax (hi, samples[k]);
    }
    return {lo, hi};
}
} // namespace ColumnRange
