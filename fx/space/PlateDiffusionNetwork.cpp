/*
 * Scales the left and right six-section diffusion chains to the sample rate and keeps their delays
 * and coefficients in step with the last size factor and diffusion. prepare gives every section a
 * one-second line and then re-applies both stored settings. The setters recompute only on a
 * change, and the two process methods run the chains in place.
 */
#include "fx/space/PlateDiffusionNetwork.h"

#include <cmath>

namespace
{
constexpr double referenceRate = 44100.0;
constexpr double sectionSeconds = 1.0;

// clang-format off
constexpr int baseLengths[2][PlateDiffusionNetwork::sectionCount] = {{158, 210, 410, 561, 1087, 117},
                                                                     {164, 225, 421, 556, 1071, 102}};
constexpr float baseGains[2][PlateDiffusionNetwork::sectionCount] = {{1.0f, 0.87f, 0.95f, 0.79f, 0.87f, 0.851f},
                                                                     {1.0f, 0.87f, 0.95f, 0.71f, 0.87f, 0.851f}};
// clang-format on
} // namespace

void PlateDiffusionNetwork::prepare (double sampleRate)
{
    // The lengths below are samples at 44.1 kHz; ratio rescales them, for example 48000 / 44100 ≈
    // 1.088 at 48 kHz.
    ratio = sampleRate / referenceRate;
    for (int k = 0; k < sectionCount; ++k)
    {
        leftSections[(std::size_t) k].prepare ((int) (sectionSeconds * sampleRate));
        rightSections[(std::size_t) k].prepare ((int) (sectionSeconds * sampleRate));
    }
    applySize();
    applyDiffusion();
}

void PlateDiffusionNetwork::clear() noexcept
{
    for (int k = 0; k < sectionCount; ++k)
    {
        leftSections[(std::size_t) k].clear();
        rightSections[(std::size_t) k].clear();
    }
}

void PlateDiffusionNetwork::setSizeFactor (float factor) noexcept
{
    if (factor == lastSizeFactor)
        return;
    lastSizeFactor = factor;
    applySize();
}

void PlateDiffusionNetwork::setDiffusion (float diffusion) noexcept
{
    if (diffusion == lastDiffusion)
        return;
    lastDiffusion = diffusion;
    applyDiffusion();
}

void PlateDiffusionNetwork::applySize() noexcept
{
    for (int k = 0; k < sectionCount; ++k)
    {
        // At 48 kHz with factor 2, left section 0 gets floor (1.088 × 316) = floor (343.9) = 343
        // samples.
        leftSections[(std::size_t) k].setDelay (
            (int) std::floor (ratio * (lastSizeFactor * (float) baseLengths[0][k])));
        rightSections[(std::size_t) k].setDelay (
            (int) std::floor (ratio * (lastSizeFactor * (float) baseLengths[1][k])));
    }
}

void PlateDiffusionNetwork::applyDiffusion() noexcept
{
    // Until a nonzero diffusion is set, lastDiffusion stays 0 and so does every coefficient;
    // diffusion 0.5 gives left section 3 a coefficient of 0.395.
    auto limited = [] (float g) { return g > 0.0f ? (g < 1.0f ? g : 1.0f) : 0.0f; };
    for (int k = 0; k < sectionCount; ++k)
    {
        leftSections[(std::size_t) k].coefficient = limited (lastDiffusion * baseGains[0][k]);
        rightSections[(std::size_t) k].coefficient = limited (lastDiffusion * baseGains[1][k]);
    }
}

void PlateDiffusionNetwork::processBlock (float* left, float* right, int numSamples) noexcept
{
    // Each section runs over the whole block before the next one; the channels never mix, so this
    // matches the per-sample order's result.
    for (int k = 0; k < sectionCount; ++k)
    {
        leftSections[(std::size_t) k].processBlock (left, numSamples);
        rightSections[(std::size_t) k].processBlock (right, numSamples);
    }
}
