#pragma once

#include "core/SimdFloat4.h"
#include "core/SimdFloat8.h"

#include <array>
#include <cmath>
#include <cstdint>

/** The unison copies that follow the first one, rendered four at a time in one pass: phase
    step, cycle wrap, phase offset, pulse squeeze, table read with linear interpolation, pan and
    sum into the voice's two channels. Per-copy state is laid out one array per quantity so a
    group of four loads as one register. Each copy computes exactly what the one-copy loop
    computes; only the order in which the copies are summed differs.

    It serves the common case: no hard sync and steady copy pans over the block. The band-limited
    copy (and its fade) is the one the first copy chose for each sample. On machines with AVX2,
    five to eight copies run in one register of eight instead of two of four, with the same
    result. Audio thread. */
class UnisonLanes
{
public:
    static constexpr int maxLanes = 8;

    /** Per-copy state, lanes 0 .. numLanes - 1 in use. */
    alignas (16) std::array<float, maxLanes> phases{}, increments{}, panLeft{}, panRight{};
    std::array<int, maxLanes> frames{};
    int numLanes = 0;
    /** Registers of eight where the machine has them; false keeps to registers of four. */
    bool useWide = hasWideRegisters();

    static bool hasWideRegisters() noexcept
    {
#if RYX_SIMD_AVX2
        return SimdFloat8::isAvailable();
#else
        return false;
#endif
    }

    struct Block
    {
        const float* const* frameData; // the table's frames, one pointer a frame
        int copyStride; // frame length + 1
        float length; // frame length
        float gain; // of every copy
        const float* ratio;
        const float* morph;
        const float* phaseOffset;
        const float* pulseFactor;
        const int* copyIndex; // the band-limited copy to read, per sample
        int numSamples;
    };

    /** Adds the copies into left and right; frameForMorph (morph) picks the frame a copy moves
        to when it ends a cycle. */
    template <typename FrameForMorph>
    void render (const Block& b, float* left, float* right, FrameForMorph&& frameForMorph) noexcept
    {
        if (numLanes < 1)
            return;
        // Without phase offset and pulse width the read position is the phase itself.
        const auto shaped =
            !isAll (b.phaseOffset, b.numSamples, 0.0f) || !isAll (b.pulseFactor, b.numSamples, 1.0f);
#if RYX_SIMD_AVX2
        if (numLanes > 4 && useWide)
        {
            shaped ? runWide<true> (b, left, right, frameForMorph)
                   : runWide<false> (b, left, right, frameForMorph);
            return;
        }
#endif
        if (numLanes > 4)
            shaped ? run<SimdFloat4, 2, true> (b, left, right, frameForMorph)
                   : run<SimdFloat4, 2, false> (b, left, right, frameForMorph);
        else
            shaped ? run<SimdFloat4, 1, true> (b, left, right, frameForMorph)
                   : run<SimdFloat4, 1, false> (b, left, right, frameForMorph);
    }

private:
    static bool isAll (const float* values, int n, float value) noexcept
    {
        for (int i = 0; i < n; ++i)
            if (values[i] != value)
                return false;
        return true;
    }

    /** x − length · floor (x / length), and 0 where that still falls outside 0 .. length. */
    static float wrapScalar (float x, float length) noexcept
    {
        x -= length * std::floor (x / length);
        return (x >= 0.0f && x < length) ? x : 0.0f;
    }

#if RYX_SIMD_AVX2
    // flatten: the kernel and SimdFloat8's operations are compiled into this AVX2 function.
    template <bool shaped, typename FrameForMorph>
    RYX_TARGET_AVX2 __attribute__ ((flatten)) void runWide (const Block& b, float* left, float* right,
                                                            FrameForMorph& frameForMorph) noexcept
    {
        run<SimdFloat8, 1, shaped> (b, left, right, frameForMorph);
    }
#endif

    /** The lanes in numVectors registers of V. Always inlined, also in unoptimised builds: its
        body takes its caller's target, so SimdFloat8 values never pass between code built for
        the baseline and code built for AVX2, whose calling conventions for them differ. */
    template <typename V, int numVectors, bool shaped, typename FrameForMorph>
    RYX_ALWAYS_INLINE void run (const Block& b, float* left, float* right,
                                FrameForMorph& frameForMorph) noexcept
    {
        static_assert (V::width * numVectors <= maxLanes);
        constexpr int width = V::width;
        const V length (b.length), maxIncrement (b.length * 0.5f), zero, gain (b.gain);
        V phase[(size_t) numVectors], increment[(size_t) numVectors], gainLeft[(size_t) numVectors],
            gainRight[(size_t) numVectors];
        std::array<const float*, maxLanes> frameStart{};

        for (int g = 0; g < numVectors; ++g)
        {
            phase[g] = V::load (phases.data() + width * g);
            increment[g] = V::load (increments.data() + width * g);
            // Unused lanes add nothing: their pans are 0 and they read the first frame.
            gainLeft[g] = gain * V::load (panLeft.data() + width * g);
            gainRight[g] = gain * V::load (panRight.data() + width * g);
        }
        for (int l = 0; l < maxLanes; ++l)
            frameStart[(size_t) l] = b.frameData[l < numLanes ? frames[(size_t) l] : 0];

        alignas (32) float lanes[(size_t) width];
        alignas (32) std::int32_t index[(size_t) width];

        for (int i = 0; i < b.numSamples; ++i)
        {
            const V ratio (b.ratio[i]), offset (b.phaseOffset[i]), pulse (b.pulseFactor[i]);
            const auto copyOffset = b.copyIndex[i] * b.copyStride;
            V sumLeft, sumRight;

            for (int g = 0; g < numVectors; ++g)
            {
                auto p = phase[g] + V::min (increment[g] * ratio, maxIncrement);
                const auto within = V::lessThan (p, length);
                if (V::bits (within) != V::allLanes)
                {
                    // A copy that ends its cycle moves to the frame the morph points at.
                    p.store (lanes);
                    for (int l = 0; l < width; ++l)
                    {
                        const auto lane = width * g + l;
                        if (!(lanes[l] < b.length) && lane < numLanes) // also NaN
                        {
                            frames[(size_t) lane] = frameForMorph (b.morph[i]);
                            frameStart[(size_t) lane] = b.frameData[frames[(size_t) lane]];
                            lanes[l] = wrapScalar (lanes[l] - b.length, b.length);
                        }
                    }
                    p = V::load (lanes);
                }
                phase[g] = p;

                auto x = shaped ? p + offset : p;
                const auto inside = V::greaterOrEqual (x, zero) & V::lessThan (x, length);
                if (V::bits (inside) != V::allLanes)
                {
                    x = x - length * (x / length).floored();
                    const auto nowInside = V::greaterOrEqual (x, zero) & V::lessThan (x, length);
                    x = x & nowInside;
                }

                // Pulse width squeezes the cycle into its first part and leaves the rest silent.
                auto y = x;
                V sounds;
                if (shaped)
                {
                    y = pulse * x;
                    sounds = V::lessThan (y, length) & V::lessThan (zero, pulse);
                    y = y & sounds; // silent lanes read position 0
                }
                y.truncateToInts (index);
                const auto t = y - y.truncated();

                // Each lane's two neighbouring values in one load.
                const float* at[(size_t) width];
                for (int l = 0; l < width; ++l)
                    at[l] = frameStart[(size_t) (width * g + l)] + copyOffset + index[l];
                V a, next;
                V::loadNeighbours (at, a, next);
                auto v = a + t * (next - a);
                if (shaped)
                    v = v & sounds;

                sumLeft = sumLeft + v * gainLeft[g];
                sumRight = sumRight + v * gainRight[g];
            }

            float l, r;
            V::sumLanes (sumLeft, sumRight, l, r);
            left[i] += l;
            right[i] += r;
        }

        for (int g = 0; g < numVectors; ++g)
            phase[g].store (phases.data() + width * g);
    }
};
