/*
 * Keeps half a second of each input channel in a ring and replaces every sample by the sum of
 * eighteen delayed, weighted reads of that ring, the right channel using its own offset times and
 * gains. prepare sizes the rings for the rate and derives the taps again from the stored size.
 * setSize scales the design times into tap delays. process reads all taps before writing the
 * current sample, so a tap of k samples returns the input from k samples earlier.
 */
#include "fx/space/FdnEarlyReflections.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double memorySeconds = 0.5;

// Tap time t and gain g of the left channel; the right one takes t + dt and g + dg.
struct TapDesign
{
    float t, dt, g, dg;
};
// clang-format off
constexpr TapDesign design[FdnEarlyReflections::tapCount] = {
    {0.0043f, 0.001f, 0.841f, 0.001f},  {0.0215f, 0.001f, 0.504f, 0.002f},  {0.0225f, 0.001f, 0.491f, -0.002f},
    {0.0268f, 0.001f, 0.379f, 0.003f},  {0.0270f, 0.002f, 0.380f, -0.080f}, {0.0298f, -0.001f, 0.346f, 0.0f},
    {0.0458f, 0.001f, 0.289f, 0.001f},  {0.0485f, -0.001f, 0.272f, -0.001f}, {0.0572f, 0.001f, 0.192f, 0.001f},
    {0.0587f, -0.001f, 0.193f, -0.001f}, {0.0595f, -0.002f, 0.217f, 0.0f},   {0.0612f, 0.001f, 0.181f, 0.014f},
    {0.0707f, -0.001f, 0.180f, 0.012f}, {0.0708f, 0.001f, 0.181f, -0.015f}, {0.0726f, 0.001f, 0.176f, 0.010f},
    {0.0741f, 0.001f, 0.142f, -0.011f}, {0.0753f, 0.001f, 0.167f, 0.001f},  {0.0797f, 0.002f, 0.134f, -0.001f}};
// clang-format on
} // namespace

void FdnEarlyReflections::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    // At 44.1 kHz the ring holds 22050 samples; the lower limit of one keeps the wrap arithmetic
    // in process valid at very low rates.
    length = std::max (1, (int) std::nearbyint (memorySeconds * newSampleRate));
    memoryLeft.assign ((size_t) length, 0.0f);
    memoryRight.assign ((size_t) length, 0.0f);
    writeIndex = 0;
    // Reapplies the stored size so the taps follow the new rate.
    setSize (size);
}

void FdnEarlyReflections::clear() noexcept
{
    std::fill (memoryLeft.begin(), memoryLeft.end(), 0.0f);
    std::fill (memoryRight.begin(), memoryRight.end(), 0.0f);
}

void FdnEarlyReflections::setSize (float newSize) noexcept
{
    size = newSize;
    for (int k = 0; k < tapCount; ++k)
    {
        const auto& d = design[k];
        // At 44.1 kHz and size 1 the first tap is floor (189.63) = 189 samples on the left and
        // floor (233.73) = 233 on the right; larger products are held to the ring's last index.
        leftTaps[(size_t) k] = std::clamp ((int) std::floor (sampleRate * d.t * size), 0, length - 1);
        rightTaps[(size_t) k] =
            std::clamp ((int) std::floor (sampleRate * (d.t + d.dt) * size), 0, length - 1);
    }
}

void FdnEarlyReflections::process (float* left, float* right, int numSamples) noexcept
{
    for (int n = 0; n < numSamples; ++n)
    {
        float sumL = 0.0f, sumR = 0.0f;
        for (int k = tapCount - 1; k >= 0; --k)
        {
            const int l = writeIndex - leftTaps[(size_t) k], r = writeIndex - rightTaps[(size_t) k];
            sumL += memoryLeft[(size_t) (l < 0 ? l + length : l)] * design[k].g;
            sumR += memoryRight[(size_t) (r < 0 ? r + length : r)] * (design[k].g + design[k].dg);
        }
        memoryLeft[(size_t) writeIndex] = left[n];
        memoryRight[(size_t) writeIndex] = right[n];
        left[n] = sumL;
        right[n] = sumR;
        if (++writeIndex >= length)
            writeIndex = 0;
    }
}
