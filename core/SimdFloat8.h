#pragma once

#include "core/SimdFloat4.h"

#include <cstdint>

#if defined(__GNUC__) || defined(__clang__)
#define RYX_ALWAYS_INLINE __attribute__ ((always_inline))
#else
#define RYX_ALWAYS_INLINE
#endif

#if RYX_SIMD_SSE2 && (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define RYX_SIMD_AVX2 1
/** Code for AVX2 machines only, in a build for the SSE2 baseline: whatever calls it checks
    SimdFloat8::isAvailable() first. */
#define RYX_TARGET_AVX2 __attribute__ ((target ("avx2")))

/** Eight floats in one AVX2 register, with SimdFloat4's interface where the inner loops share
    it. Every function carries the AVX2 target, so the rest of the build stays at the SSE2
    baseline; only a path chosen after isAvailable() may call them. The operations are the same
    IEEE operations in the same order as SimdFloat4's (no fused multiply-add), so a loop written
    for both gives the same lanes. */
struct SimdFloat8
{
    static constexpr int width = 8;
    static constexpr int allLanes = 0xff;

    __m256 v;

    /** Whether this machine and its operating system run AVX2 code. */
    static bool isAvailable() noexcept { return __builtin_cpu_supports ("avx2"); }

    RYX_TARGET_AVX2 SimdFloat8() noexcept : v (_mm256_setzero_ps()) {}
    RYX_TARGET_AVX2 explicit SimdFloat8 (__m256 value) noexcept : v (value) {}
    RYX_TARGET_AVX2 explicit SimdFloat8 (float value) noexcept : v (_mm256_set1_ps (value)) {}

    RYX_TARGET_AVX2 static SimdFloat8 load (const float* p) noexcept
    {
        return SimdFloat8 (_mm256_loadu_ps (p));
    }
    RYX_TARGET_AVX2 void store (float* p) const noexcept { _mm256_storeu_ps (p, v); }

    /** at[l][0] and at[l][1] for the eight lanes l, two floats a load. */
    RYX_TARGET_AVX2 static void loadNeighbours (const float* const* at, SimdFloat8& firsts,
                                                SimdFloat8& seconds) noexcept
    {
        // (a0 b0 a1 b1 | a4 b4 a5 b5) and (a2 b2 a3 b3 | a6 b6 a7 b7): one shuffle per half
        // picks the firsts and the seconds in lane order.
        const auto low = _mm256_set_m128 (pairs (at[4], at[5]), pairs (at[0], at[1]));
        const auto high = _mm256_set_m128 (pairs (at[6], at[7]), pairs (at[2], at[3]));
        firsts = SimdFloat8 (_mm256_shuffle_ps (low, high, _MM_SHUFFLE (2, 0, 2, 0)));
        seconds = SimdFloat8 (_mm256_shuffle_ps (low, high, _MM_SHUFFLE (3, 1, 3, 1)));
    }

    RYX_TARGET_AVX2 friend SimdFloat8 operator+ (SimdFloat8 a, SimdFloat8 b) noexcept
    {
        return SimdFloat8 (_mm256_add_ps (a.v, b.v));
    }
    RYX_TARGET_AVX2 friend SimdFloat8 operator- (SimdFloat8 a, SimdFloat8 b) noexcept
    {
        return SimdFloat8 (_mm256_sub_ps (a.v, b.v));
    }
    RYX_TARGET_AVX2 friend SimdFloat8 operator* (SimdFloat8 a, SimdFloat8 b) noexcept
    {
        return SimdFloat8 (_mm256_mul_ps (a.v, b.v));
    }
    RYX_TARGET_AVX2 friend SimdFloat8 operator/ (SimdFloat8 a, SimdFloat8 b) noexcept
    {
        return SimdFloat8 (_mm256_div_ps (a.v, b.v));
    }
    RYX_TARGET_AVX2 friend SimdFloat8 operator& (SimdFloat8 a, SimdFloat8 b) noexcept
    {
        return SimdFloat8 (_mm256_and_ps (a.v, b.v));
    }

    /** a < b ? a : b per lane; b where a is NaN, as SimdFloat4::min. */
    RYX_TARGET_AVX2 static SimdFloat8 min (SimdFloat8 a, SimdFloat8 b) noexcept
    {
        return SimdFloat8 (_mm256_min_ps (a.v, b.v));
    }
    RYX_TARGET_AVX2 static SimdFloat8 lessThan (SimdFloat8 a, SimdFloat8 b) noexcept
    {
        return SimdFloat8 (_mm256_cmp_ps (a.v, b.v, _CMP_LT_OS));
    }
    RYX_TARGET_AVX2 static SimdFloat8 greaterOrEqual (SimdFloat8 a, SimdFloat8 b) noexcept
    {
        return SimdFloat8 (_mm256_cmp_ps (a.v, b.v, _CMP_GE_OS));
    }
    RYX_TARGET_AVX2 static int bits (SimdFloat8 mask) noexcept { return _mm256_movemask_ps (mask.v); }

    RYX_TARGET_AVX2 void truncateToInts (std::int32_t* out) const noexcept
    {
        _mm256_storeu_si256 (reinterpret_cast<__m256i*> (out), _mm256_cvttps_epi32 (v));
    }
    RYX_TARGET_AVX2 SimdFloat8 truncated() const noexcept
    {
        return SimdFloat8 (_mm256_cvtepi32_ps (_mm256_cvttps_epi32 (v)));
    }

    /** Rounded down, for lanes within the int range, as SimdFloat4::floored. */
    RYX_TARGET_AVX2 SimdFloat8 floored() const noexcept
    {
        const auto t = truncated();
        return t - (lessThan (*this, t) & SimdFloat8 (1.0f));
    }

    /** The four lanes of low as lanes 0 .. 3, and 0 in lanes 4 .. 7. */
    RYX_TARGET_AVX2 static SimdFloat8 fromLowHalf (SimdFloat4 low) noexcept
    {
        return SimdFloat8 (_mm256_insertf128_ps (_mm256_setzero_ps(), low.v, 0));
    }

    /** a with its lane 0 replaced by first. */
    RYX_TARGET_AVX2 static SimdFloat8 withFirstLane (SimdFloat8 a, float first) noexcept
    {
        return SimdFloat8 (_mm256_blend_ps (a.v, _mm256_castps128_ps256 (_mm_set_ss (first)), 1));
    }

    /** The sums of the lanes of a and of b, added as SimdFloat4::sumLanes adds the two halves'
        sum, so one register of eight gives what two of four give. */
    RYX_TARGET_AVX2 static void sumLanes (SimdFloat8 a, SimdFloat8 b, float& sumA, float& sumB) noexcept
    {
        const auto halvesA = _mm_add_ps (_mm256_castps256_ps128 (a.v), _mm256_extractf128_ps (a.v, 1));
        const auto halvesB = _mm_add_ps (_mm256_castps256_ps128 (b.v), _mm256_extractf128_ps (b.v, 1));
        const auto low = _mm_unpacklo_ps (halvesA, halvesB);
        const auto high = _mm_unpackhi_ps (halvesA, halvesB);
        const auto pairs = _mm_add_ps (low, high);
        const auto total = _mm_add_ps (pairs, _mm_movehl_ps (pairs, pairs));
        sumA = _mm_cvtss_f32 (total);
        sumB = _mm_cvtss_f32 (_mm_shuffle_ps (total, total, _MM_SHUFFLE (1, 1, 1, 1)));
    }

    // For the voice filters' lane loops: eight lanes gathered and scattered one float each, and
    // the operations their shapers use, each as SimdFloat4's.
    /** One float from each of eight places, lane l from at[l][index]. */
    RYX_TARGET_AVX2 static SimdFloat8 gather (const float* const* at, int index) noexcept
    {
        return SimdFloat8 (_mm256_setr_ps (at[0][index], at[1][index], at[2][index], at[3][index],
                                           at[4][index], at[5][index], at[6][index], at[7][index]));
    }
    /** Lane l to at[l][index], for the lanes below numLanes. */
    RYX_TARGET_AVX2 void scatter (float* const* at, int index, int numLanes = width) const noexcept
    {
        alignas (32) float lanes[(size_t) width];
        _mm256_store_ps (lanes, v);
        for (int l = 0; l < numLanes; ++l)
            at[l][index] = lanes[l];
    }
    RYX_TARGET_AVX2 friend SimdFloat8 operator| (SimdFloat8 a, SimdFloat8 b) noexcept
    {
        return SimdFloat8 (_mm256_or_ps (a.v, b.v));
    }
    RYX_TARGET_AVX2 static SimdFloat8 abs (SimdFloat8 a) noexcept
    {
        return SimdFloat8 (_mm256_and_ps (a.v, _mm256_castsi256_ps (_mm256_set1_epi32 (0x7fffffff))));
    }
    /** Lanes of mask that are set take a, the others b. */
    RYX_TARGET_AVX2 static SimdFloat8 select (SimdFloat8 mask, SimdFloat8 a, SimdFloat8 b) noexcept
    {
        return SimdFloat8 (_mm256_or_ps (_mm256_and_ps (mask.v, a.v), _mm256_andnot_ps (mask.v, b.v)));
    }

private:
    RYX_TARGET_AVX2 static __m128 pairs (const float* p, const float* q) noexcept
    {
        const auto low = _mm_loadl_pi (_mm_setzero_ps(), reinterpret_cast<const __m64*> (p));
        return _mm_loadh_pi (low, reinterpret_cast<const __m64*> (q));
    }
};
#endif

/** Whether this build and this machine run SimdFloat8 code: the paths built for registers of
    eight are chosen only where this holds. */
inline bool hasWideRegisters() noexcept
{
#if RYX_SIMD_AVX2
    return SimdFloat8::isAvailable();
#else
    return false;
#endif
}
