/*
 * Grows and clears the ring when prepared, resets the write index and gain, and re-clamps the
 * delay to the new capacity; clear zeros samples only.
 */
#include "fx/space/AllPassFilter.h"

#include <algorithm>

void AllPassFilter::prepare (int maxDelaySamples)
{
    if (getCapacity() < maxDelaySamples)
        ring.resize ((size_t) maxDelaySamples);
    if (ring.empty())
        ring.resize (1); // a zero-length ring would leave the step nothing to read
    std::fill (ring.begin(), ring.end(), 0.0f);
    gain = 1.0f;
    writeIndex = 0;
    // Re-clamps the stored delay, since one set before the ring existed was clamped against zero
    // capacity.
    setDelay (delaySamples);
    isPrepared = true;
}

void AllPassFilter::clear() noexcept
{
    std::fill (ring.begin(), ring.end(), 0.0f);
}

void AllPassFilter::processBlock (float* samples, int numSamples) noexcept
{
    if (!isPrepared)
        return;
    for (int i = 0; i < numSamples; ++i)
        samples[i] = processSample (samples[i]);
}
