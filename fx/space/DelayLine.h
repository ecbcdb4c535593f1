#pragma once

#include <cstddef>
#include <vector>

/** One channel of a delay unit: a ring of up to four seconds whose delay time is smoothed by a
    moving average over a window of W samples, kept as the difference of two running sums, and
    read with three-point interpolation. Per sample the owner calls setDelay, readInterpolated,
    then write. A delay of d samples is heard, once the window is full, as
    R (W - 1) d / capacity + 1 samples, R = capacity / W; after prepare() the heard delay rises
    from nothing over the first window. prepare() allocates; the rest runs on the audio thread. */
class DelayLine
{
public:
    /** Sizes and clears the ring and the averaging history. */
    void prepare (int capacity, int smoothingLength);
    /** Zeros the ring in place; the delay and its smoothing carry on. Audio thread, no
        allocation. */
    void clear() noexcept;

    /** The wanted delay in samples, taken as 1 .. capacity. */
    void setDelay (double delaySamples) noexcept
    {
        if (delaySamples == lastDelaySamples)
            return;
        lastDelaySamples = delaySamples;
        const double limited =
            delaySamples >= 1.0 ? (delaySamples <= capacity ? delaySamples : capacity) : 1.0;
        delayFraction = limited / capacity;
    }

    /** The sample delayed by the averaged delay plus one. */
    inline float readInterpolated() const noexcept
    {
        int j = writeIndex - window;
        if (j < 0)
            j += capacity;
        const float averaged = (float) (fractionSum - sumHistory[(std::size_t) j]) * (float) stride;

        float p = (float) writeIndex - averaged;
        while (p < 0.0f)
            p += (float) capacity;
        while (p >= (float) capacity)
            p -= (float) capacity;

        const int i = (int) p;
        const float f = p - (float) i;
        const float* b = ring.data();
        // The quadratic through b[i-2], b[i-1], b[i], evaluated at i - 1 + f.
        return b[wrap (i)] * f * (f + 1.0f) * 0.5f + b[wrap (i - 1)] * (1.0f - f) * (1.0f + f) -
               b[wrap (i - 2)] * f * (1.0f - f) * 0.5f;
    }

    inline void write (float sample) noexcept
    {
        fractionSum += delayFraction;
        sumHistory[(std::size_t) writeIndex] = fractionSum;
        ring[(std::size_t) writeIndex] = sample;
        if (++writeIndex >= capacity)
            writeIndex = 0;
    }

    int getCapacity() const noexcept { return capacity; }
    int getSmoothingLength() const noexcept { return window; }

private:
    int wrap (int index) const noexcept
    {
        return index < 0 ? index + capacity : (index >= capacity ? index - capacity : index);
    }

    std::vector<float> ring;
    std::vector<double> sumHistory;
    int capacity = 0;
    int writeIndex = 0;
    int window = 1;
    int stride = 1; // capacity / window
    double lastDelaySamples = 0.0;
    double delayFraction = 1.0;
    double fractionSum = 0.0;
};
