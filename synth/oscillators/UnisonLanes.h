#pragma once

#include "core/SimdFloat4.h"
#include "core/SimdFloat8.h"

#include <array>
#include <cmath>
#include <cstdint>

/** Unison copies rendered side by side in SIMD lanes, one pass over the block: phase step,
    cycle wrap, phase offset, pulse squeeze, table read with linear interpolation, pan and sum
    into the voice's two channels. Per-copy state is laid out one array per quantity so a group
    of lanes loads as one register. Each copy computes exactly what the one-copy loop computes;
    only the order in which the copies are summed and the gain products are rounded differs.

    It serves the common case: no hard sync and steady copy pans over the block. The band-limited
    copy (and its fade) is chosen ahead for each sample. Every lane has the same gain, except
    lane 0 when the block gives it a gain per sample (the copy that measures the read speed, whose
    fade follows each measurement). Registers of four; on machines with AVX2 five to eight copies
    run in one register of eight, nine or more in one of eight and one of four, with the same
    result. Audio thread. */
class UnisonLanes
{
public:
    static constexpr int maxLanes = 12;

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
        const float* firstGain = nullptr; // lane 0's gain per sample in place of gain, if given
    };

    /** Adds the copies into left and right; frameForMorph (morph) picks the frame a copy moves
        to when it ends a cycle. */
    template <typename FrameForMorph>
    void render (const Block& b, float* left, float* right, FrameForMorph&& frameForMorph) noexcept
    {
        if (numLanes < 1 || numLanes > maxLanes)
            return;
        // Without phase offset and pulse width the read position is the phase itself.
        const auto shaped =
            !isAll (b.phaseOffset, b.numSamples, 0.0f) || !isAll (b.pulseFactor, b.numSamples, 1.0f);
#if RYX_SIMD_AVX2
        if (numLanes > 4 && useWide)
        {
            if (numLanes > 8)
                shaped ? runWide<true, true> (b, left, right, frameForMorph)
                       : runWide<true, false> (b, left, right, frameForMorph);
            else
                shaped ? runWide<false, true> (b, left, right, frameForMorph)
                       : runWide<false, false> (b, left, right, frameForMorph);
            return;
        }
#endif
        if (numLanes > 8)
            shaped ? run<SimdFloat4, 2, true, true> (b, left, right, frameForMorph)
                   : run<SimdFloat4, 2, true, false> (b, left, right, frameForMorph);
        else if (numLanes > 4)
            shaped ? run<SimdFloat4, 2, false, true> (b, left, right, frameForMorph)
                   : run<SimdFloat4, 2, false, false> (b, left, right, frameForMorph);
        else
            shaped ? run<SimdFloat4, 1, false, true> (b, left, right, frameForMorph)
                   : run<SimdFloat4, 1, false, false> (b, left, right, frameForMorph);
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
    template <bool withTail, bool shaped, typename FrameForMorph>
    RYX_TARGET_AVX2 __attribute__ ((flatten)) void runWide (const Block& b, float* left, float* right,
                                                            FrameForMorph& frameForMorph) noexcept
    {
        run<SimdFloat8, 1, withTail, shaped> (b, left, right, frameForMorph);
    }
#endif

    /** One register of lanes: its state, and where its first lane lies. */
    template <typename V>
    struct Group
    {
        V phase, increment, gainLeft, gainRight;
        int firstLane = 0;
    };

    struct SampleInputs
    {
        float ratio, offset, pulse;
        int copyOffset, sample;
    };

    template <typename V>
    RYX_ALWAYS_INLINE void loadGroup (Group<V>& group, int firstLane, float gain) noexcept
    {
        group.firstLane = firstLane;
        group.phase = V::load (phases.data() + firstLane);
        group.increment = V::load (increments.data() + firstLane);
        // Unused lanes add nothing: their pans are 0 and they read the first frame.
        group.gainLeft = V (gain) * V::load (panLeft.data() + firstLane);
        group.gainRight = V (gain) * V::load (panRight.data() + firstLane);
    }

    /** One sample of one register: steps the phases and returns each lane's table value. */
    template <typename V, bool shaped, typename FrameForMorph>
    RYX_ALWAYS_INLINE V step (Group<V>& group, const Block& b, const SampleInputs& in,
                              std::array<const float*, maxLanes>& frameStart,
                              FrameForMorph& frameForMorph) noexcept
    {
        constexpr int width = V::width;
        const V length (b.length), maxIncrement (b.length * 0.5f), zero;
        alignas (32) float lanes[(size_t) width];
        alignas (32) std::int32_t index[(size_t) width];

        auto p = group.phase + V::min (group.increment * V (in.ratio), maxIncrement);
        const auto within = V::lessThan (p, length);
        if (V::bits (within) != V::allLanes)
        {
            // A copy that ends its cycle moves to the frame the morph points at.
            p.store (lanes);
            for (int l = 0; l < width; ++l)
            {
                const auto lane = group.firstLane + l;
                if (!(lanes[l] < b.length) && lane < numLanes) // also NaN
                {
                    frames[(size_t) lane] = frameForMorph (b.morph[in.sample]);
                    frameStart[(size_t) lane] = b.frameData[frames[(size_t) lane]];
                    lanes[l] = wrapScalar (lanes[l] - b.length, b.length);
                }
            }
            p = V::load (lanes);
        }
        group.phase = p;

        auto x = shaped ? p + V (in.offset) : p;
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
            const V pulse (in.pulse);
            y = pulse * x;
            sounds = V::lessThan (y, length) & V::lessThan (zero, pulse);
            y = y & sounds; // silent lanes read position 0
        }
        y.truncateToInts (index);
        const auto t = y - y.truncated();

        // Each lane's two neighbouring values in one load.
        const float* at[(size_t) width];
        for (int l = 0; l < width; ++l)
            at[l] = frameStart[(size_t) (group.firstLane + l)] + in.copyOffset + index[l];
        V a, next;
        V::loadNeighbours (at, a, next);
        auto v = a + t * (next - a);
        if (shaped)
            v = v & sounds;
        return v;
    }

    /** The lanes in numVectors registers of V, and with withTail one more register of four.
        Always inlined, also in unoptimised builds: its body takes its caller's target, so
        SimdFloat8 values never pass between code built for the baseline and code built for AVX2,
        whose calling conventions for them differ. */
    template <typename V, int numVectors, bool withTail, bool shaped, typename FrameForMorph>
    RYX_ALWAYS_INLINE void run (const Block& b, float* left, float* right,
                                FrameForMorph& frameForMorph) noexcept
    {
        using Tail = SimdFloat4;
        constexpr int tailLane = V::width * numVectors;
        static_assert (tailLane + (withTail ? Tail::width : 0) <= maxLanes);

        Group<V> groups[(size_t) numVectors];
        Group<Tail> tail;
        for (int g = 0; g < numVectors; ++g)
            loadGroup (groups[g], V::width * g, b.gain);
        if (withTail)
            loadGroup (tail, tailLane, b.gain);

        std::array<const float*, maxLanes> frameStart{};
        for (int l = 0; l < maxLanes; ++l)
            frameStart[(size_t) l] = b.frameData[l < numLanes ? frames[(size_t) l] : 0];

        // Lane 0's own gain, when it has one, replaces the first lane of the first register's.
        const auto firstGainLeft = groups[0].gainLeft, firstGainRight = groups[0].gainRight;
        const auto firstPanLeft = panLeft[0], firstPanRight = panRight[0];

        for (int i = 0; i < b.numSamples; ++i)
        {
            const SampleInputs in{b.ratio[i], b.phaseOffset[i], b.pulseFactor[i],
                                  b.copyIndex[i] * b.copyStride, i};
            if (b.firstGain != nullptr)
            {
                groups[0].gainLeft = V::withFirstLane (firstGainLeft, b.firstGain[i] * firstPanLeft);
                groups[0].gainRight = V::withFirstLane (firstGainRight, b.firstGain[i] * firstPanRight);
            }

            V sumLeft, sumRight;
            for (int g = 0; g < numVectors; ++g)
            {
                const auto v = step<V, shaped> (groups[g], b, in, frameStart, frameForMorph);
                sumLeft = sumLeft + v * groups[g].gainLeft;
                sumRight = sumRight + v * groups[g].gainRight;
            }

            float l, r;
            V::sumLanes (sumLeft, sumRight, l, r);
            if (withTail)
            {
                const auto v = step<Tail, shaped> (tail, b, in, frameStart, frameForMorph);
                float tailLeft, tailRight;
                Tail::sumLanes (v * tail.gainLeft, v * tail.gainRight, tailLeft, tailRight);
                l += tailLeft;
                r += tailRight;
            }
            left[i] += l;
            right[i] += r;
        }

        for (int g = 0; g < numVectors; ++g)
            groups[g].phase.store (phases.data() + V::width * g);
        if (withTail)
            tail.phase.store (phases.data() + tailLane);
    }
};
