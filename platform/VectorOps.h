#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The float vector routines of the audio path (clear, fill, scale, add, multiply, clip, abs).
    A thin layer over JUCE's FloatVectorOperations so that DSP code names one set of routines
    whatever the platform provides underneath. Safe on the audio thread: nothing allocates. */
struct VectorOps
{
    static void clear (float* dst, int n) noexcept { juce::FloatVectorOperations::clear (dst, n); }
    static void fill (float* dst, float value, int n) noexcept
    {
        juce::FloatVectorOperations::fill (dst, value, n);
    }
    static void copy (float* dst, const float* src, int n) noexcept
    {
        juce::FloatVectorOperations::copy (dst, src, n);
    }

    /** dst *= gain */
    static void scale (float* dst, float gain, int n) noexcept
    {
        juce::FloatVectorOperations::multiply (dst, gain, n);
    }
    /** dst = src * gain */
    static void scale (float* dst, const float* src, float gain, int n) noexcept
    {
        juce::FloatVectorOperations::multiply (dst, src, gain, n);
    }
    /** dst += value */
    static void addScalar (float* dst, float value, int n) noexcept
    {
        juce::FloatVectorOperations::add (dst, value, n);
    }
    /** dst += src */
    static void add (float* dst, const float* src, int n) noexcept
    {
        juce::FloatVectorOperations::add (dst, src, n);
    }
    /** dst = a + b */
    static void add (float* dst, const float* a, const float* b, int n) noexcept
    {
        juce::FloatVectorOperations::add (dst, a, b, n);
    }
    /** dst -= src */
    static void subtract (float* dst, const float* src, int n) noexcept
    {
        juce::FloatVectorOperations::subtract (dst, src, n);
    }
    /** dst = a - b */
    static void subtract (float* dst, const float* a, const float* b, int n) noexcept
    {
        juce::FloatVectorOperations::subtract (dst, a, b, n);
    }
    /** dst *= src */
    static void multiply (float* dst, const float* src, int n) noexcept
    {
        juce::FloatVectorOperations::multiply (dst, src, n);
    }
    /** dst = a * b */
    static void multiply (float* dst, const float* a, const float* b, int n) noexcept
    {
        juce::FloatVectorOperations::multiply (dst, a, b, n);
    }
    /** dst += src * gain */
    static void multiplyAdd (float* dst, const float* src, float gain, int n) noexcept
    {
        juce::FloatVectorOperations::addWithMultiply (dst, src, gain, n);
    }
    /** dst += a * b */
    static void multiplyAdd (float* dst, const float* a, const float* b, int n) noexcept
    {
        juce::FloatVectorOperations::addWithMultiply (dst, a, b, n);
    }
    /** dst = clamp (src, lo, hi) */
    static void clip (float* dst, const float* src, float lo, float hi, int n) noexcept
    {
        juce::FloatVectorOperations::clip (dst, src, lo, hi, n);
    }
    /** dst = |src| */
    static void abs (float* dst, const float* src, int n) noexcept
    {
        juce::FloatVectorOperations::abs (dst, src, n);
    }

    static juce::Range<float> findMinAndMax (const float* src, int n) noexcept
    {
        return juce::FloatVectorOperations::findMinAndMax (src, n);
    }
};
