#pragma once

#include "core/SimdFloat4.h"

#include <array>
#include <cmath>
#include <cstdint>

/** The unison copies that follow the first one, rendered four at a time in one pass: phase
    step, cycle wrap, phase offset, pulse squeeze, table read with linear interpolation, pan and
    sum into the voice's two channels. Per-copy state is laid out one array per quantity so a
    group of four loads as one register. Each copy computes exactly what the one-copy loop
    computes; only the order in which the copies are summed differs.

    It serves the common case: no hard sync and steady copy pans over the block. The band-limited
    copy (and its fade) is the one the first copy chose for each sample. Audio thread. */
class UnisonLanes
{
public:
    static constexpr int maxLanes = 8;

    /** Per-copy state, lanes 0 .. numLanes - 1 in use. */
    alignas (16) std::array<float, maxLanes> phases{}, increments{}, panLeft{}, panRight{};
    std::array<int, maxLanes> frames{};
    int numLanes = 0;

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
        if (numLanes > 4)
            shaped ? run<2, true> (b, left, right, frameForMorph)
                   : run<2, false> (b, left, right, frameForMorph);
        else
            shaped ? run<1, true> (b, left, right, frameForMorph)
                   : run<1, false> (b, left, right, frameForMorph);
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

    template <int numVectors, bool shaped, typename FrameForMorph>
    void run (const Block& b, float* left, float* right, FrameForMorph& frameForMorph) noexcept
    {
        const SimdFloat4 length (b.length), maxIncrement (b.length * 0.5f), zero, gain (b.gain);
        SimdFloat4 phase[(size_t) numVectors], increment[(size_t) numVectors], gainLeft[(size_t) numVectors],
            gainRight[(size_t) numVectors];
        std::array<const float*, maxLanes> frameStart{};

        for (int g = 0; g < numVectors; ++g)
        {
            phase[g] = SimdFloat4::load (phases.data() + 4 * g);
            increment[g] = SimdFloat4::load (increments.data() + 4 * g);
            // Unused lanes add nothing: their pans are 0 and they read the first frame.
            gainLeft[g] = gain * SimdFloat4::load (panLeft.data() + 4 * g);
            gainRight[g] = gain * SimdFloat4::load (panRight.data() + 4 * g);
        }
        for (int l = 0; l < maxLanes; ++l)
            frameStart[(size_t) l] = b.frameData[l < numLanes ? frames[(size_t) l] : 0];

        alignas (16) float lanes[4];
        alignas (16) std::int32_t index[4];

        for (int i = 0; i < b.numSamples; ++i)
        {
            const SimdFloat4 ratio (b.ratio[i]), offset (b.phaseOffset[i]), pulse (b.pulseFactor[i]);
            const auto copyOffset = b.copyIndex[i] * b.copyStride;
            SimdFloat4 sumLeft, sumRight;

            for (int g = 0; g < numVectors; ++g)
            {
                auto p = phase[g] + SimdFloat4::min (increment[g] * ratio, maxIncrement);
                const auto within = SimdFloat4::lessThan (p, length);
                if (SimdFloat4::bits (within) != 0xf)
                {
                    // A copy that ends its cycle moves to the frame the morph points at.
                    p.store (lanes);
                    for (int l = 0; l < 4; ++l)
                    {
                        const auto lane = 4 * g + l;
                        if (!(lanes[l] < b.length) && lane < numLanes) // also NaN
                        {
                            frames[(size_t) lane] = frameForMorph (b.morph[i]);
                            frameStart[(size_t) lane] = b.frameData[frames[(size_t) lane]];
                            lanes[l] = wrapScalar (lanes[l] - b.length, b.length);
                        }
                    }
                    p = SimdFloat4::load (lanes);
                }
                phase[g] = p;

                auto x = shaped ? p + offset : p;
                const auto inside = SimdFloat4::greaterOrEqual (x, zero) & SimdFloat4::lessThan (x, length);
                if (SimdFloat4::bits (inside) != 0xf)
                {
                    x = x - length * floorOf (x / length);
                    const auto nowInside =
                        SimdFloat4::greaterOrEqual (x, zero) & SimdFloat4::lessThan (x, length);
                    x = x & nowInside;
                }

                // Pulse width squeezes the cycle into its first part and leaves the rest silent.
                auto y = x;
                SimdFloat4 sounds;
                if (shaped)
                {
                    y = pulse * x;
                    sounds = SimdFloat4::lessThan (y, length) & SimdFloat4::lessThan (zero, pulse);
                    y = y & sounds; // silent lanes read position 0
                }
                y.truncateToInts (index);
                const auto t = y - y.truncated();

                // Each lane's two neighbouring values in one load.
                const float* at[4];
                for (int l = 0; l < 4; ++l)
                    at[l] = frameStart[(size_t) (4 * g + l)] + copyOffset + index[l];
                SimdFloat4 a, next;
                SimdFloat4::splitPairs (SimdFloat4::loadPairs (at[0], at[1]),
                                        SimdFloat4::loadPairs (at[2], at[3]), a, next);
                auto v = a + t * (next - a);
                if (shaped)
                    v = v & sounds;

                sumLeft = sumLeft + v * gainLeft[g];
                sumRight = sumRight + v * gainRight[g];
            }

            float l, r;
            SimdFloat4::sumLanes (sumLeft, sumRight, l, r);
            left[i] += l;
            right[i] += r;
        }

        for (int g = 0; g < numVectors; ++g)
            phase[g].store (phases.data() + 4 * g);
    }

    static SimdFloat4 floorOf (SimdFloat4 x) noexcept
    {
        const auto t = x.truncated();
        return t - (SimdFloat4::lessThan (x, t) & SimdFloat4 (1.0f));
    }
};
