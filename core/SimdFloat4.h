#pragma once

#include <cstdint>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define RYX_SIMD_SSE2 1
#else
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#endif

/** Four floats in one SSE2 register (the x86-64 baseline), with a plain four-float fallback
    elsewhere. Only what the inner loops use: arithmetic, comparisons to lane masks, select by
    mask, truncation to int and a few loads and stores. Comparisons give all-ones lanes where
    true; select() and any() read them. */
struct SimdFloat4
{
    static constexpr int width = 4;
    static constexpr int allLanes = 0xf; // bits() of a mask with every lane set

#if RYX_SIMD_SSE2
    __m128 v;

    SimdFloat4() noexcept : v (_mm_setzero_ps())
    {
    }
    explicit SimdFloat4 (__m128 value) noexcept : v (value)
    {
    }
    explicit SimdFloat4 (float value) noexcept : v (_mm_set1_ps (value))
    {
    }

    static SimdFloat4 load (const float* p) noexcept
    {
        return SimdFloat4 (_mm_loadu_ps (p));
    }
    static SimdFloat4 set (float a, float b, float c, float d) noexcept
    {
        return SimdFloat4 (_mm_setr_ps (a, b, c, d));
    }
    void store (float* p) const noexcept
    {
        _mm_storeu_ps (p, v);
    }
    /** p[0], p[1], q[0], q[1]: two neighbouring pairs in two loads. */
    static SimdFloat4 loadPairs (const float* p, const float* q) noexcept
    {
        const auto low = _mm_loadl_pi (_mm_setzero_ps(), reinterpret_cast<const __m64*> (p));
        return SimdFloat4 (_mm_loadh_pi (low, reinterpret_cast<const __m64*> (q)));
    }
    /** From two registers of pairs (a0 b0 a1 b1) (a2 b2 a3 b3): the firsts and the seconds. */
    static void splitPairs (SimdFloat4 low, SimdFloat4 high, SimdFloat4& firsts, SimdFloat4& seconds) noexcept
    {
        firsts = SimdFloat4 (_mm_shuffle_ps (low.v, high.v, _MM_SHUFFLE (2, 0, 2, 0)));
        seconds = SimdFloat4 (_mm_shuffle_ps (low.v, high.v, _MM_SHUFFLE (3, 1, 3, 1)));
    }

    friend SimdFloat4 operator+ (SimdFloat4 a, SimdFloat4 b) noexcept
    {
        return SimdFloat4 (_mm_add_ps (a.v, b.v));
    }
    friend SimdFloat4 operator- (SimdFloat4 a, SimdFloat4 b) noexcept
    {
        return SimdFloat4 (_mm_sub_ps (a.v, b.v));
    }
    friend SimdFloat4 operator* (SimdFloat4 a, SimdFloat4 b) noexcept
    {
        return SimdFloat4 (_mm_mul_ps (a.v, b.v));
    }
    friend SimdFloat4 operator/ (SimdFloat4 a, SimdFloat4 b) noexcept
    {
        return SimdFloat4 (_mm_div_ps (a.v, b.v));
    }
    friend SimdFloat4 operator& (SimdFloat4 a, SimdFloat4 b) noexcept
    {
        return SimdFloat4 (_mm_and_ps (a.v, b.v));
    }
    friend SimdFloat4 operator| (SimdFloat4 a, SimdFloat4 b) noexcept
    {
        return SimdFloat4 (_mm_or_ps (a.v, b.v));
    }

    static SimdFloat4 abs (SimdFloat4 a) noexcept
    {
        return SimdFloat4 (_mm_and_ps (a.v, _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff))));
    }
    /** a < b ? a : b per lane; b where a is NaN. */
    static SimdFloat4 min (SimdFloat4 a, SimdFloat4 b) noexcept
    {
        return SimdFloat4 (_mm_min_ps (a.v, b.v));
    }
    static SimdFloat4 lessThan (SimdFloat4 a, SimdFloat4 b) noexcept
    {
        return SimdFloat4 (_mm_cmplt_ps (a.v, b.v));
    }
    static SimdFloat4 greaterOrEqual (SimdFloat4 a, SimdFloat4 b) noexcept
    {
        return SimdFloat4 (_mm_cmpge_ps (a.v, b.v));
    }
    /** Lanes of mask that are set take a, the others b. */
    static SimdFloat4 select (SimdFloat4 mask, SimdFloat4 a, SimdFloat4 b) noexcept
    {
        return SimdFloat4 (_mm_or_ps (_mm_and_ps (mask.v, a.v), _mm_andnot_ps (mask.v, b.v)));
    }
    /** One bit per lane of a comparison's mask, lane 0 in bit 0. */
    static int bits (SimdFloat4 mask) noexcept
    {
        return _mm_movemask_ps (mask.v);
    }

    /** Truncation towards zero, as a cast of each lane to int. */
    void truncateToInts (std::int32_t* out) const noexcept
    {
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (out), _mm_cvttps_epi32 (v));
    }
    /** The lanes truncated towards zero and back to float. */
    SimdFloat4 truncated() const noexcept
    {
        return SimdFloat4 (_mm_cvtepi32_ps (_mm_cvttps_epi32 (v)));
    }

    /** a with its lane 0 replaced by first. */
    static SimdFloat4 withFirstLane (SimdFloat4 a, float first) noexcept
    {
        return SimdFloat4 (_mm_move_ss (a.v, _mm_set_ss (first)));
    }

    /** The sums of the lanes of a and of b. */
    static void sumLanes (SimdFloat4 a, SimdFloat4 b, float& sumA, float& sumB) noexcept
    {
        const auto low = _mm_unpacklo_ps (a.v, b.v); // a0 b0 a1 b1
        const auto high = _mm_unpackhi_ps (a.v, b.v); // a2 b2 a3 b3
        const auto pairs = _mm_add_ps (low, high);
        const auto total = _mm_add_ps (pairs, _mm_movehl_ps (pairs, pairs));
        sumA = _mm_cvtss_f32 (total);
        sumB = _mm_cvtss_f32 (_mm_shuffle_ps (total, total, _MM_SHUFFLE (1, 1, 1, 1)));
    }
#else
    float v[4];

    SimdFloat4() noexcept : v{}
    {
    }
    explicit SimdFloat4 (float value) noexcept : v{value, value, value, value}
    {
    }

    static SimdFloat4 load (const float* p) noexcept
    {
        return set (p[0], p[1], p[2], p[3]);
    }
    static SimdFloat4 set (float a, float b, float c, float d) noexcept
    {
        SimdFloat4 r;
        r.v[0] = a, r.v[1] = b, r.v[2] = c, r.v[3] = d;
        return r;
    }
    void store (float* p) const noexcept
    {
        std::copy (v, v + 4, p);
    }
    static SimdFloat4 loadPairs (const float* p, const float* q) noexcept
    {
        return set (p[0], p[1], q[0], q[1]);
    }
    static void splitPairs (SimdFloat4 low, SimdFloat4 high, SimdFloat4& firsts, SimdFloat4& seconds) noexcept
    {
        firsts = set (low.v[0], low.v[2], high.v[0], high.v[2]);
        seconds = set (low.v[1], low.v[3], high.v[1], high.v[3]);
    }

    template <typename Fn>
    static SimdFloat4 lanes (SimdFloat4 a, SimdFloat4 b, Fn&& fn) noexcept
    {
        SimdFloat4 r;
        for (int i = 0; i < 4; ++i)
            r.v[i] = fn (a.v[i], b.v[i]);
        return r;
    }
    static float fromBits (std::uint32_t bits) noexcept
    {
        float f;
        std::memcpy (&f, &bits, sizeof (f));
        return f;
    }
    static std::uint32_t toBits (float f) noexcept
    {
        std::uint32_t bits;
        std::memcpy (&bits, &f, sizeof (f));
        return bits;
    }
    static float mask (bool b) noexcept
    {
        return fromBits (b ? 0xffffffffu : 0u);
    }

    friend SimdFloat4 operator+ (SimdFloat4 a, SimdFloat4 b) noexcept
    {
        return lanes (a, b, [] (float x, float y) { return x + y; });
    }
    friend SimdFloat4 operator- (SimdFloat4 a, SimdFloat4 b) noexcept
    {
        return lanes (a, b, [] (float x, float y) { return x - y; });
    }
    friend SimdFloat4 operator* (SimdFloat4 a, SimdFloat4 b) noexcept
    {
        return lanes (a, b, [] (float x, float y) { return x * y; });
    }
    friend SimdFloat4 operator/ (SimdFloat4 a, SimdFloat4 b) noexcept
    {
        return lanes (a, b, [] (float x, float y) { return x / y; });
    }
    friend SimdFloat4 operator& (SimdFloat4 a, SimdFloat4 b) noexcept
    {
        return lanes (a, b, [] (float x, float y) { return fromBits (toBits (x) & toBits (y)); });
    }
    friend SimdFloat4 operator| (SimdFloat4 a, SimdFloat4 b) noexcept
    {
        return lanes (a, b, [] (float x, float y) { return fromBits (toBits (x) | toBits (y)); });
    }

    static SimdFloat4 min (SimdFloat4 a, SimdFloat4 b) noexcept
    {
        return lanes (a, b, [] (float x, float y) { return x < y ? x : y; });
    }
    static SimdFloat4 lessThan (SimdFloat4 a, SimdFloat4 b) noexcept
    {
        return lanes (a, b, [] (float x, float y) { return mask (x < y); });
    }
    static SimdFloat4 greaterOrEqual (SimdFloat4 a, SimdFloat4 b) noexcept
    {
        return lanes (a, b, [] (float x, float y) { return mask (x >= y); });
    }
    static SimdFloat4 select (SimdFloat4 m, SimdFloat4 a, SimdFloat4 b) noexcept
    {
        SimdFloat4 r;
        for (int i = 0; i < 4; ++i)
            r.v[i] = toBits (m.v[i]) != 0 ? a.v[i] : b.v[i];
        return r;
    }
    static int bits (SimdFloat4 m) noexcept
    {
        int result = 0;
        for (int i = 0; i < 4; ++i)
            result |= (toBits (m.v[i]) >> 31) << i;
        return result;
    }
    void truncateToInts (std::int32_t* out) const noexcept
    {
        for (int i = 0; i < 4; ++i)
            out[i] = std::isfinite (v[i]) && std::abs (v[i]) < 2.0e9f ? (std::int32_t) v[i] : INT32_MIN;
    }
    SimdFloat4 truncated() const noexcept
    {
        std::int32_t ints[4];
        truncateToInts (ints);
        return set ((float) ints[0], (float) ints[1], (float) ints[2], (float) ints[3]);
    }
    static SimdFloat4 withFirstLane (SimdFloat4 a, float first) noexcept
    {
        a.v[0] = first;
        return a;
    }
    static void sumLanes (SimdFloat4 a, SimdFloat4 b, float& sumA, float& sumB) noexcept
    {
        sumA = (a.v[0] + a.v[2]) + (a.v[1] + a.v[3]);
        sumB = (b.v[0] + b.v[2]) + (b.v[1] + b.v[3]);
    }
#endif

    /** Rounded down, for lanes within the int range. */
    SimdFloat4 floored() const noexcept
    {
        const auto t = truncated();
        return t - (lessThan (*this, t) & SimdFloat4 (1.0f));
    }

    static bool any (SimdFloat4 mask) noexcept
    {
        return bits (mask) != 0;
    }

    /** at[l][0] and at[l][1] for the four lanes l, two floats a load. */
    static void loadNeighbours (const float* const* at, SimdFloat4& firsts, SimdFloat4& seconds) noexcept
    {
        splitPairs (loadPairs (at[0], at[1]), loadPairs (at[2], at[3]), firsts, seconds);
    }
};
