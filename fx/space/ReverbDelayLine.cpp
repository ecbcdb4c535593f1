/*
 * Prepares the ring: storage only grows, only the used capacity is cleared, writing restarts, and
 * the delay defaults to 100 samples.
 */
#include "fx/space/ReverbDelayLine.h"

#include <algorithm>

namespace
{
constexpr float initialDelay = 100.0f;
}

void ReverbDelayLine::prepare (int newCapacity)
{
    capacity = std::max (1, newCapacity);
    if (ring.size() < (std::size_t) capacity)
        ring.resize ((std::size_t) capacity);
    std::fill (ring.begin(), ring.begin() + capacity, 0.0f);
    writeIndex = 0;
    setDelay (std::min ((float) capacity, initialDelay));
}
