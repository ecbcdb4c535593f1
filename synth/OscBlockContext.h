#pragma once

#include "platform/VectorOps.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <cstring>

/** What a voice hands an oscillator engine for one rendered stretch of the host block. Every
    pointer and the output are indexed like the host block, from startSample. */
struct OscBlockContext
{
    /** The voice's two-channel oscillator buffer; the engine writes samples startSample ..
        startSample + numSamples - 1 of both channels. */
    juce::AudioBuffer<float>& output;
    /** "Pitch Coarse All" + 0.2 x "Pitch Fine All" of the voice; null counts as 0. */
    const float* voicePitch = nullptr;
    /** The synthesiser's pitch-bend ratio per sample; null counts as 1. */
    const float* pitchBend = nullptr;
    int startSample = 0;
    int numSamples = 0;
};

namespace OscBlock
{
/** A control block is constant when its first and last values agree and nothing in between moves. */
inline bool isConstant (const float* values, int numSamples) noexcept
{
    if (numSamples < 2)
        return true;
    if (values[0] != values[numSamples - 1])
        return false;
    // Every value bitwise the same as its neighbour is the common answer, and a far cheaper scan;
    // anything else (a signed zero among the values, say) still goes by the range.
    if (std::memcmp (values, values + 1, sizeof (float) * (size_t) (numSamples - 1)) == 0)
        return true;
    const auto range = VectorOps::findMinAndMax (values, numSamples);
    return range.getStart() == range.getEnd();
}

/** dst[i] = f (src[i]), computed once when src is constant over the block (dst may be src).
    Returns whether it was. */
template <typename Fn>
bool map (float* dst, const float* src, int numSamples, Fn&& f) noexcept
{
    if (isConstant (src, numSamples))
    {
        VectorOps::fill (dst, f (src[0]), numSamples);
        return true;
    }
    for (int i = 0; i < numSamples; ++i)
        dst[i] = f (src[i]);
    return false;
}

/** Equal-power pan gains for a normalised position; positions outside 0..1 (over-modulation)
    stay at the ends instead of turning a channel's polarity over. */
struct PanGains
{
    explicit PanGains (float position) noexcept
    {
        const auto angle = juce::MathConstants<float>::halfPi * juce::jlimit (0.0f, 1.0f, position);
        left = std::cos (angle);
        right = std::sin (angle);
    }

    float left = 0.0f, right = 0.0f;
};
} // namespace OscBlock
