/*
 * Holds the twelve all-pass sections of the two chains and turns rate, size and diffusion into
 * their delays and coefficients. Both setters keep their last value and return early on an
 * unchanged one, which lets the processor call them every sample; prepare forces both, so a new
 * rate derives everything again.
 */
#include "fx/space/HallmakerAllPassNetwork.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double referenceRate = 44100.0;
constexpr double sectionSeconds = 0.2;
// Sections 0 - 5 the left chain, 6 - 11 the right, at 44.1 kHz and size 1.
constexpr int baseLengths[2 * HallmakerAllPassNetwork::sectionsPerChain] = {158, 210, 410, 561, 1087, 117,
                                                                            164, 225, 421, 556, 1071, 102};
} // namespace

void HallmakerAllPassNetwork::prepare (double newSampleRate)
{
    // sampleRate starts at 0, so the first positive rate always prepares.
    if (newSampleRate == sampleRate)
        return;
    sampleRate = newSampleRate;
    for (auto& section : sections)
        section.prepare ((int) (newSampleRate * sectionSeconds));
    setDiffusion (true, lastDiffusion);
    setSize (true, lastSize);
}

void HallmakerAllPassNetwork::setSize (bool force, float size) noexcept
{
    if (!force && size == lastSize)
        return;
    lastSize = size;
    const double ratio = sampleRate / referenceRate;
    // At least a sample: a delay of 0 would read the whole ring back and ring on long after.
    for (size_t k = 0; k < sections.size(); ++k)
        sections[k].setDelay (
            std::max (1, (int) std::lround (ratio * (double) ((float) baseLengths[k] * size))));
}

void HallmakerAllPassNetwork::setDiffusion (bool force, float diffusion) noexcept
{
    if (!force && diffusion == lastDiffusion)
        return;
    lastDiffusion = diffusion;
    if (sampleRate <= 0.0)
        return;
    for (auto& section : sections)
    {
        // With diffusion 0.5 and 158 samples at 44.1 kHz: 0.5 x 10^(-0.0000717), about 0.49992.
        const float g =
            diffusion * std::pow (10.0f, -0.02f * (float) section.delaySamples / (float) sampleRate);
        // A NaN product fails both tests and gives 0.
        section.coefficient = g > 0.0f ? (g < 1.0f ? g : 1.0f) : 0.0f;
    }
}
