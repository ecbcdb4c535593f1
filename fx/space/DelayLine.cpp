#include "fx/space/DelayLine.h"

#include <algorithm>

void DelayLine::prepare (int newCapacity, int smoothingLength)
{
    // Three samples at least, so the interpolating read always has its points behind the write.
    capacity = std::max (3, newCapacity);
    window = std::clamp (smoothingLength, 1, capacity);
    stride = capacity / window;

    ring.assign ((size_t) capacity, 0.0f);
    if (sumHistory.size() < (size_t) capacity)
        sumHistory.resize ((size_t) capacity);
    std::fill (sumHistory.begin(), sumHistory.end(), 0.0);

    writeIndex = 0;
    fractionSum = 0.0;
    const double wanted = lastDelaySamples;
    lastDelaySamples = -1.0; // the fraction follows the new capacity
    setDelay (wanted);
}

void DelayLine::clear() noexcept
{
    std::fill (ring.begin(), ring.end(), 0.0f);
}
