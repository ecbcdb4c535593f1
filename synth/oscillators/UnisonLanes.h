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
    fade follows each measurement). The sub oscillator may run beside them in the lane after the
    last copy: its own table, length, band-limited copy and gain per sample, and no frame change,
    phase offset or pulse width. Registers of four; on machines with AVX2 five to eight lanes run
    in one register of eight, nine or more in one of eight and one of four, with the same result.
    Audio thread. */
class UnisonLanes
{
public:
    static constexpr int maxLanes = 12;

    /** Per-copy state, lanes 0 .. numLanes - 1 in use; the sub's in lane numLanes. */
    alignas (16) std::array<float, maxLanes> phases{}, increments{}, panLeft{}, panRight{};
    std::array<int, maxLanes> frames{};
    int numLanes = 0;
    /** Registers of eight where the machine has them; false keeps to registers of four. */
    bool useWide = hasWideRegisters();

    static bool hasWideRegisters() noexcept { return ::hasWideRegisters(); }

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

        // The sub in lane numLanes, when subData is given. Its pans in panLeft and panRight
        // take subGain[i] (or subGainConstant without it) in place of gain.
        const float* subData = nullptr; // the sub table's first copy
        int subCopyStride = 0;
        float subLength = 0.0f;
        const int* subCopyIndex = nullptr; // per sample
        const float* subGain = nullptr;
        float subGainConstant = 0.0f;

        int shape = -1; // 1 with phase offset or pulse width, 0 without, -1 not known: looked up
    };

    int numLanesInUse (const Block& b) const noexcept { return numLanes + (b.subData != nullptr ? 1 : 0); }

    /** Adds the copies into left and right; frameForMorph (morph) picks the frame a copy moves
        to when it ends a cycle. */
    template <typename FrameForMorph>
    void render (const Block& b, float* left, float* right, FrameForMorph&& frameForMorph) noexcept
    {
        const auto inUse = numLanesInUse (b);
        if (numLanes < 1 || inUse > maxLanes)
            return;
        // Without phase offset and pulse width the read position is the phase itself, as long as
        // every phase moves forward from within the cycle.
        const auto shaped = (b.shape >= 0 ? b.shape == 1
                                          : !isAll (b.phaseOffset, b.numSamples, 0.0f) ||
                                                !isAll (b.pulseFactor, b.numSamples, 1.0f)) ||
                            !movesForward (b, inUse);
#if RYX_SIMD_AVX2
        if (inUse > 4 && useWide)
        {
            if (inUse > 8)
                shaped ? runWide<true, true> (b, left, right, frameForMorph)
                       : runWide<true, false> (b, left, right, frameForMorph);
            else
                shaped ? runWide<false, true> (b, left, right, frameForMorph)
                       : runWide<false, false> (b, left, right, frameForMorph);
            return;
        }
#endif
        if (inUse > 8)
            shaped ? run<SimdFloat4, 2, true, true> (b, left, right, frameForMorph)
                   : run<SimdFloat4, 2, true, false> (b, left, right, frameForMorph);
        else if (inUse > 4)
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

    bool movesForward (const Block& b, int inUse) const noexcept
    {
        auto backward = 0;
        for (int l = 0; l < inUse; ++l)
        {
            backward |= !(phases[(size_t) l] >= 0.0f);
            backward |= !(increments[(size_t) l] >= 0.0f);
        }
        for (int i = 0; i < b.numSamples; ++i)
            backward |= !(b.ratio[i] >= 0.0f); // also NaN
        return backward == 0;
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

    /** A register of four as the first four lanes of a V, the others 0. */
    template <typename V>
    RYX_ALWAYS_INLINE static V widen (SimdFloat4 low) noexcept
    {
#if RYX_SIMD_AVX2
        if constexpr (V::width == 8)
            return SimdFloat8::fromLowHalf (low);
        else
#endif
            return low;
    }

    /** One register of lanes: its state, and what sets the sub's lane apart. */
    template <typename V>
    struct Group
    {
        V phase, increment, gainLeft, gainRight;
        V length, maxIncrement;
        V isCopy, isSub; // lane masks
        bool holdsFirst = false, holdsSub = false;
    };

    struct SampleInputs
    {
        float ratio, offset, pulse;
        int copyOffset, sample;
    };

    template <typename V>
    RYX_ALWAYS_INLINE void loadGroup (Group<V>& group, int firstLane, const Block& b, int subLane) noexcept
    {
        constexpr int width = V::width;
        alignas (32) float lengths[(size_t) width], subs[(size_t) width];
        for (int l = 0; l < width; ++l)
        {
            const auto isSub = firstLane + l == subLane;
            lengths[l] = isSub ? b.subLength : b.length;
            subs[l] = isSub ? 1.0f : 0.0f;
        }
        group.length = V::load (lengths);
        group.maxIncrement = group.length * V (0.5f);
        group.isSub = V::lessThan (V (0.5f), V::load (subs));
        group.isCopy = V::lessThan (V::load (subs), V (0.5f));
        group.holdsFirst = firstLane == 0;
        group.holdsSub = subLane >= firstLane && subLane < firstLane + width;

        group.phase = V::load (phases.data() + firstLane);
        group.increment = V::load (increments.data() + firstLane);
        // Unused lanes add nothing: their pans are 0 and they read the first frame.
        const auto panL = V::load (panLeft.data() + firstLane), panR = V::load (panRight.data() + firstLane);
        group.gainLeft = V::select (group.isSub, V (b.subGainConstant) * panL, V (b.gain) * panL);
        group.gainRight = V::select (group.isSub, V (b.subGainConstant) * panR, V (b.gain) * panR);
    }

    /** This sample's gains of a register: lane 0's and the sub's where they vary. */
    template <typename V>
    RYX_ALWAYS_INLINE void gainsAt (const Group<V>& group, const Block& b, int i, int subLane, V& left,
                                    V& right) const noexcept
    {
        left = group.gainLeft;
        right = group.gainRight;
        if (group.holdsFirst && b.firstGain != nullptr)
        {
            left = V::withFirstLane (left, b.firstGain[i] * panLeft[0]);
            right = V::withFirstLane (right, b.firstGain[i] * panRight[0]);
        }
        if (group.holdsSub && b.subGain != nullptr)
        {
            left = V::select (group.isSub, V (b.subGain[i] * panLeft[(size_t) subLane]), left);
            right = V::select (group.isSub, V (b.subGain[i] * panRight[(size_t) subLane]), right);
        }
    }

    /** One sample of the register whose lane 0 is lane firstLane: steps the phases and returns
        each lane's table value. reading holds where each lane reads: its frame's copy. */
    template <typename V, bool shaped, int firstLane, typename FrameForMorph>
    RYX_ALWAYS_INLINE V step (Group<V>& group, const Block& b, const SampleInputs& in,
                              std::array<const float*, maxLanes>& reading, int subLane,
                              FrameForMorph& frameForMorph) noexcept
    {
        constexpr int width = V::width;
        const auto length = group.length;
        const V zero;
        alignas (32) float lanes[(size_t) width];
        alignas (32) std::int32_t index[(size_t) width];

        auto p = group.phase + V::min (group.increment * V (in.ratio), group.maxIncrement);
        const auto within = V::lessThan (p, length);
        if (V::bits (within) != V::allLanes)
        {
            // A copy that ends its cycle moves to the frame the morph points at.
            p.store (lanes);
            for (int l = 0; l < width; ++l)
            {
                const auto lane = firstLane + l;
                if (lane == subLane)
                {
                    if (!(lanes[l] < b.subLength))
                        lanes[l] = wrapScalar (lanes[l], b.subLength);
                }
                else if (!(lanes[l] < b.length)) // also NaN
                {
                    // An idle lane wraps too: an infinite ratio steps it by 0 × inf, which the
                    // step limit turns into half a cycle.
                    if (lane < numLanes)
                    {
                        frames[(size_t) lane] = frameForMorph (b.morph[in.sample]);
                        reading[(size_t) lane] = b.frameData[frames[(size_t) lane]] + in.copyOffset;
                    }
                    lanes[l] = wrapScalar (lanes[l] - b.length, b.length);
                }
            }
            p = V::load (lanes);
        }
        group.phase = p;

        // The sub takes neither phase offset nor pulse width.
        // Without it the phase, moving forward within 0 .. length, is the read position.
        auto x = shaped ? p + (V (in.offset) & group.isCopy) : p;
        if (shaped && V::bits (V::greaterOrEqual (x, zero) & V::lessThan (x, length)) != V::allLanes)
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
            const auto pulse = V::select (group.isCopy, V (in.pulse), V (1.0f));
            y = pulse * x;
            sounds = V::lessThan (y, length) & V::lessThan (zero, pulse);
            y = y & sounds; // silent lanes read position 0
        }
        y.truncateToInts (index);
        const auto t = y - y.truncated();

        // Each lane's two neighbouring values in one load. The positions are never negative: as
        // unsigned they need no sign extension.
        const float* at[(size_t) width];
        for (int l = 0; l < width; ++l)
            at[l] = reading[(size_t) (firstLane + l)] + (std::uint32_t) index[l];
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
    RYX_ALWAYS_INLINE void run (const Block& block, float* left, float* right,
                                FrameForMorph& frameForMorph) noexcept
    {
        const auto b = block; // a local copy: the lanes' stores could alias the caller's
        using Tail = SimdFloat4;
        constexpr int width = V::width, tailLane = width * numVectors;
        static_assert (numVectors == 1 || numVectors == 2);
        static_assert (tailLane + (withTail ? Tail::width : 0) <= maxLanes);
        const auto subLane = b.subData != nullptr ? numLanes : -1;

        Group<V> groups[(size_t) numVectors];
        Group<Tail> tail;
        for (int g = 0; g < numVectors; ++g)
            loadGroup (groups[g], width * g, b, subLane);
        if (withTail)
            loadGroup (tail, tailLane, b, subLane);

        // Where each lane reads, refreshed when the band-limited copy or its frame changes.
        std::array<const float*, maxLanes> reading{};
        int copyOffset = -1, subCopy = -1;

        for (int i = 0; i < b.numSamples; ++i)
        {
            const SampleInputs in{b.ratio[i], b.phaseOffset[i], b.pulseFactor[i],
                                  b.copyIndex[i] * b.copyStride, i};
            if (in.copyOffset != copyOffset)
            {
                copyOffset = in.copyOffset;
                for (int l = 0; l < maxLanes; ++l)
                    if (l != subLane)
                        reading[(size_t) l] = b.frameData[l < numLanes ? frames[(size_t) l] : 0] + copyOffset;
            }
            if (subLane >= 0 && b.subCopyIndex[i] != subCopy)
            {
                subCopy = b.subCopyIndex[i];
                reading[(size_t) subLane] = b.subData + subCopy * b.subCopyStride;
            }

            V gainLeft, gainRight;
            gainsAt (groups[0], b, i, subLane, gainLeft, gainRight);
            auto v = step<V, shaped, 0> (groups[0], b, in, reading, subLane, frameForMorph);
            auto sumLeft = v * gainLeft, sumRight = v * gainRight;

            // The tail adds into the first four lanes before the second register of four, which
            // is how a register of eight adds its halves: both widths give the same sums.
            if constexpr (withTail)
            {
                Tail tailLeft, tailRight;
                gainsAt (tail, b, i, subLane, tailLeft, tailRight);
                const auto u = step<Tail, shaped, tailLane> (tail, b, in, reading, subLane, frameForMorph);
                sumLeft = sumLeft + widen<V> (u * tailLeft);
                sumRight = sumRight + widen<V> (u * tailRight);
            }
            if constexpr (numVectors == 2)
            {
                gainsAt (groups[1], b, i, subLane, gainLeft, gainRight);
                v = step<V, shaped, width> (groups[1], b, in, reading, subLane, frameForMorph);
                sumLeft = sumLeft + v * gainLeft;
                sumRight = sumRight + v * gainRight;
            }

            float l, r;
            V::sumLanes (sumLeft, sumRight, l, r);
            left[i] += l;
            right[i] += r;
        }

        for (int g = 0; g < numVectors; ++g)
            groups[g].phase.store (phases.data() + width * g);
        if (withTail)
            tail.phase.store (phases.data() + tailLane);
    }
};
