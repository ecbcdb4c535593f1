#pragma once

#include "core/SimdFloat4.h"
#include "core/SimdFloat8.h"

#include <cmath>

/** Shaping functions and coefficient helpers shared by the voice filter models and the drive
    stage. Pure functions, safe on any thread. */
namespace FilterShaping
{
/** π as the models use it in single precision. */
constexpr float pi = 3.1415927f;
constexpr float twoPi = 6.2831855f;

/** tanh with e^(2|x|) replaced by its third-order Taylor polynomial: odd, x near 0, bounded by ±1. */
inline float rationalTanh (float x) noexcept
{
    const float a = std::abs (2.0f * x);
    const float p = a * (a + 3.0f) + 6.0f;
    return 2.0f * x * p / (a * p + 12.0f);
}

/** A Padé approximant of tanh(v) / v: even, 1 at 0. The ladders multiply a stage gain by it so
    that the gain falls as the signal grows. */
inline float tanhOverX (float v) noexcept
{
    const float v2 = v * v;
    return (v2 * (v2 + 105.0f) + 945.0f) / (v2 * (15.0f * v2 + 420.0f) + 945.0f);
}

/** rationalTanh in every lane: the same operations in the same order, so the same result. */
inline SimdFloat4 rationalTanh (SimdFloat4 x) noexcept
{
    const SimdFloat4 two (2.0f), three (3.0f), six (6.0f), twelve (12.0f);
    const auto a = SimdFloat4::abs (two * x);
    const auto p = a * (a + three) + six;
    return two * x * p / (a * p + twelve);
}

/** tanhOverX in every lane, as rationalTanh's lanes. */
inline SimdFloat4 tanhOverX (SimdFloat4 v) noexcept
{
    const SimdFloat4 c15 (15.0f), c105 (105.0f), c420 (420.0f), c945 (945.0f);
    const auto v2 = v * v;
    return (v2 * (v2 + c105) + c945) / (v2 * (c15 * v2 + c420) + c945);
}

#if RYX_SIMD_AVX2
/** rationalTanh in eight lanes, for the AVX2 loops. */
RYX_TARGET_AVX2 inline SimdFloat8 rationalTanh (SimdFloat8 x) noexcept
{
    const SimdFloat8 two (2.0f), three (3.0f), six (6.0f), twelve (12.0f);
    const auto a = SimdFloat8::abs (two * x);
    const auto p = a * (a + three) + six;
    return two * x * p / (a * p + twelve);
}

/** tanhOverX in eight lanes, for the AVX2 loops. */
RYX_TARGET_AVX2 inline SimdFloat8 tanhOverX (SimdFloat8 v) noexcept
{
    const SimdFloat8 c15 (15.0f), c105 (105.0f), c420 (420.0f), c945 (945.0f);
    const auto v2 = v * v;
    return (v2 * (v2 + c105) + c945) / (v2 * (c15 * v2 + c420) + c945);
}
#endif

/** Trapezoidal integrator gain, prewarped so the cutoff lands where it is asked for. */
inline float prewarpedGain (float cutoff, float sampleRate) noexcept
{
    return std::tan (pi * cutoff / sampleRate);
}

/** The resonance control (0.025 .. 40 in the parameter's units) mapped to 0 .. 1. */
inline float normalisedResonance (float resonance) noexcept
{
    return (resonance - 0.025f) / 39.975f;
}

/** The transistor-style ladders' feedback scale: 40/9 of the normalised resonance, so 1 sits at
    the four-pole self-oscillation gain of 4 when the resonance is at 36. */
inline float ladderFeedback (float resonance) noexcept
{
    return (resonance - 0.025f) * 4.4444447f / 39.975f;
}

/** Samples over which the smoothed ladders glide to a new resonance: 50 ms. */
inline int resonanceGlideLength (float sampleRate) noexcept
{
    return (int) std::floor ((double) sampleRate * 0.05);
}

/** Outputs of one step of the trapezoidal state-variable filter. */
struct SvfOutputs
{
    float highPass, bandPass, lowPass;
};

/** One step of the trapezoidal state-variable filter with gain g, damping k and
    h = 1 / (1 + g·k + g²); s1 and s2 are its band-pass and low-pass integrator states. */
inline SvfOutputs svfStep (float x, float g, float k, float h, float& s1, float& s2) noexcept
{
    const float hp = h * (x - k * s1 - g * s1 - s2);
    const float bp = s1 + g * hp;
    s1 = bp + g * hp;
    const float lp = s2 + g * bp;
    s2 = lp + g * bp;
    return {hp, bp, lp};
}

/** h of svfStep for gain g and damping k. */
inline float svfInputGain (float g, float k) noexcept
{
    return 1.0f / (g * g + (g * k + 1.0f));
}

/** Coefficient of the one-pole low-pass y += c · (x − y) with its corner at frequency. */
inline float onePoleCoefficient (float frequency, float sampleRate) noexcept
{
    return 1.0f - std::exp ((frequency / sampleRate) * -twoPi);
}
/** The structure of the drive and distortion low-passes: a one-pole at the cutoff, a shaper,
    and a second one-pole whose coefficient lies halfway between the first's and 1. */
struct ShapedLowPass
{
    void setCutoff (float cutoff, float sampleRate) noexcept
    {
        g = onePoleCoefficient (cutoff, sampleRate);
        smootherCoefficient = g + (1.0f - g) * 0.5f;
    }

    void reset() noexcept
    {
        low = 0.0f;
        smoother = 0.0f;
    }

    template <typename Shaper>
    inline float processSample (float x, Shaper&& shape) noexcept
    {
        low += g * (x - low);
        smoother += smootherCoefficient * (shape (low) - smoother);
        return smoother;
    }

    float low = 0.0f;
    float smoother = 0.0f;
    float g = 0.0f;
    float smootherCoefficient = 0.0f;
};
} // namespace FilterShaping
