#pragma once

#include <cstddef>
#include <vector>

/** A delay line at whole-sample positions: it returns the sample written a set number of steps
    earlier. Sized on the message thread (allocate), run on the audio thread (processSample). */
class SimpleDelayLine
{
public:
    /** Reallocates only when the capacity grows; clears the line, restarts it and sets the delay
        to min (capacity, 100) samples. */
    void allocate (int newCapacity);
    /** Zeros the line in place; the delay stays. Audio thread, no allocation. */
    void clear() noexcept;

    /** Limited to 1 .. capacity - 1: a delay of 0 would read the sample about to be overwritten. */
    void setDelay (float samples) noexcept;
    float getDelay() const noexcept { return delay; }
    int getCapacity() const noexcept { return capacity; }

    /** The sample written delay steps earlier; stores x. */
    float processSample (float x) noexcept
    {
        const float y = readBehind (delay);
        write (x);
        return y;
    }

    /** Stores x and moves on. */
    void write (float x) noexcept
    {
        if (capacity < 1)
            return;
        buffer[(std::size_t) writePosition] = x;
        if (++writePosition >= capacity)
            writePosition = 0;
    }

    /** The sample written `samples` steps before the next write (1: the last one written), the
        position truncated towards zero and wrapped once into the line. */
    float readBehind (float samples) const noexcept
    {
        if (capacity < 1)
            return 0.0f;
        int read = (int) ((float) writePosition - samples);
        if (read < 0)
            read += capacity;
        else if (read >= capacity)
            read -= capacity;
        return read >= 0 && read < capacity ? buffer[(std::size_t) read] : 0.0f;
    }

private:
    std::vector<float> buffer;
    int writePosition = 0;
    int capacity = 0;
    float delay = 0.0f;
};
