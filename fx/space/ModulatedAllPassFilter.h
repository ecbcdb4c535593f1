#pragma once

#include "fx/space/AllPassFilter.h"

/** An all-pass section whose owner moves its read position: modulationDepth is the offset in
    samples that a read factor of 1 adds, read by quadratic interpolation. The hall reverb reads
    its late sections this way; the plate and the diffusers use these sections unmodulated. */
class ModulatedAllPassFilter : public AllPassFilter
{
public:
    /** One step with the read at readFactor x depth + write - delay, which makes the delay
        D + 1 - readFactor x depth samples (D - 29 at factor 1 and depth 30). The factor is
        limited to 0 .. 2; the section must be prepared. */
    inline float processModulated (float x, float readFactor) noexcept
    {
        const int capacity = getCapacity();
        const float factor = readFactor > 0.0f ? (readFactor < 2.0f ? readFactor : 2.0f) : 0.0f;
        double p = (double) (factor * (float) modulationDepth + (float) (writeIndex - delaySamples));
        if (p >= capacity)
            p -= capacity;
        if (p < 0.0)
            p += capacity;
        if (!(p >= 0.0 && p < capacity)) // a depth larger than the ring: read the newest slot
            p = 0.0;

        const int j = (int) p;
        const double f = p - j;
        const int j1 = j >= 1 ? j - 1 : j - 1 + capacity;
        const int j2 = j >= 2 ? j - 2 : j - 2 + capacity;
        // The quadratic through ring[j - 2], ring[j - 1], ring[j] at j - 1 + f.
        const float y = ring[(std::size_t) j] * (float) (0.5 * f * (f + 1.0)) +
                        ring[(std::size_t) j1] * (float) ((f + 1.0) * (1.0 - f)) +
                        ring[(std::size_t) j2] * (float) (-0.5 * f * (1.0 - f));

        const float v = x - coefficient * y;
        ring[(std::size_t) writeIndex] = v;
        if (++writeIndex >= capacity)
            writeIndex = 0;
        return y + coefficient * v;
    }

    int modulationDepth = 0;
};
