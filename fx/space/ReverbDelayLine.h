#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

/** A plain delay line of the reverbs' tanks: a ring of capacity samples read at a whole-sample
    position, write position minus the delay truncated toward zero, and readable at further taps.
    A fractional delay D thus reads ceil (D) back while the write position is at least D, floor (D)
    otherwise. prepare() allocates (the memory only grows); the rest runs on the audio thread. */
class ReverbDelayLine
{
public:
    /** Uses capacity samples (at least 1), cleared; writing restarts at 0 and the delay becomes
        min (capacity, 100) until set. */
    void prepare (int capacity);
    /** Zeros the ring in place; the delay stays. Audio thread, no allocation. */
    void clear() noexcept { std::fill (ring.begin(), ring.end(), 0.0f); }

    /** The delay in samples, limited to 1 .. capacity. */
    void setDelay (float samples) noexcept
    {
        delaySamples = samples > 1.0f ? (samples < (float) capacity ? samples : (float) capacity) : 1.0f;
    }
    float getDelay() const noexcept { return delaySamples; }
    int getCapacity() const noexcept { return capacity; }

    /** Writes x and returns the sample that went in the delay earlier. */
    inline float process (float x) noexcept
    {
        const float y = ring[(std::size_t) wrap ((int) ((float) writeIndex - delaySamples))];
        ring[(std::size_t) writeIndex] = x;
        if (++writeIndex >= capacity)
            writeIndex = 0;
        return y;
    }

    /** After this sample's process: the input of offset - 1 samples before (offset 1 is the
        current input). */
    inline float tap (float offset) const noexcept
    {
        return ring[(std::size_t) wrap ((int) ((float) writeIndex - offset))];
    }

private:
    int wrap (int index) const noexcept
    {
        return index < 0 ? index + capacity : (index >= capacity ? index - capacity : index);
    }

    std::vector<float> ring;
    int capacity = 0;
    int writeIndex = 0;
    float delaySamples = 1.0f;
};
