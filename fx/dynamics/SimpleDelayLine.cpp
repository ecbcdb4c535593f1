/*
 * Sets up, clears and limits the whole-sample delay line; its per-sample reads and writes are
 * inline in the header. Of the methods here, only allocate changes the capacity or the memory.
 */
#include "fx/dynamics/SimpleDelayLine.h"

#include <juce_core/juce_core.h>

namespace
{
constexpr float defaultDelay = 100.0f;
}

void SimpleDelayLine::allocate (int newCapacity)
{
    newCapacity = juce::jmax (0, newCapacity);
    // The vector never shrinks, so capacity can be smaller than buffer.size(); clear still zeros
    // the whole vector.
    if ((size_t) newCapacity > buffer.size())
        buffer.resize ((size_t) newCapacity);
    std::fill (buffer.begin(), buffer.end(), 0.0f);
    capacity = newCapacity;
    writePosition = 0;
    delay = juce::jmin ((float) capacity, defaultDelay);
}

void SimpleDelayLine::clear() noexcept
{
    std::fill (buffer.begin(), buffer.end(), 0.0f);
}

void SimpleDelayLine::setDelay (float samples) noexcept
{
    // Not a number reads as the shortest delay.
    const float longest = (float) juce::jmax (1, capacity - 1);
    delay = samples >= 1.0f ? juce::jmin (samples, longest) : 1.0f;
}
