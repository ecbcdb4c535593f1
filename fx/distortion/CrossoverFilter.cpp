/*
 * Keeps the cutoff and rate as atomics set by prepare and derives g, k and h from them on the
 * audio thread at the next process or split while dirty is set. Each sample then passes through
 * the shared TPT stage. process runs two stages on s1..s4 for the low- or high-pass, or one stage
 * on s1 and s2 for the all-pass, and split runs the low-pass and its complement together. Every
 * call ends by flushing tiny states to zero.
 */
#include "fx/distortion/CrossoverFilter.h"

#include "fx/FxUnitHelpers.h"

#include <cmath>

namespace
{
constexpr float butterworthDamping = 1.4142135f;
constexpr float inaudible = 1.0e-8f; // -160 dB
} // namespace

void CrossoverFilter::prepare (double newSampleRate, float cutoffHz) noexcept
{
    cutoff.store (cutoffHz, std::memory_order_release);
    sampleRate.store (newSampleRate, std::memory_order_release);
    dirty = true;
}

void CrossoverFilter::updateCoefficients() noexcept
{
    const double rate = sampleRate.load (std::memory_order_acquire);
    // Kept below Nyquist, where tan would pass its pole.
    const auto hz = (float) FxUnitHelpers::limitBelowNyquist (cutoff.load (std::memory_order_acquire), rate);
    // Prewarped integrator gain: at 200 Hz and 44.1 kHz, tan (0.01425) gives g ≈ 0.01425.
    g = std::tan ((hz * 3.1415927f) / (float) rate);
    k = butterworthDamping;
    // Resolves the stage's zero-delay loop: with that g and k = 1.414, h = 1 / 1.0204 ≈ 0.980.
    h = 1.0f / (g * g + (g * k + 1.0f));
    dirty = false;
}

void CrossoverFilter::snapToZero() noexcept
{
    // A NaN state also fails both comparisons and becomes 0.
    for (auto* s : {&s1, &s2, &s3, &s4})
        if (!(*s < -inaudible || *s > inaudible))
            *s = 0.0f;
}

void CrossoverFilter::process (float* samples, int numSamples) noexcept
{
    if (dirty)
        updateCoefficients();

    switch (type)
    {
        case lowPass:
            for (int i = 0; i < numSamples; ++i)
                samples[i] = stage (stage (samples[i], s1, s2).lp, s3, s4).lp;
            break;
        case highPass:
            for (int i = 0; i < numSamples; ++i)
                samples[i] = stage (stage (samples[i], s1, s2).hp, s3, s4).hp;
            break;
        case allPass:
            for (int i = 0; i < numSamples; ++i)
            {
                const auto y = stage (samples[i], s1, s2);
                samples[i] = y.hp + (y.lp - k * y.bp);
            }
            break;
        default:
            break;
    }
    snapToZero();
}

void CrossoverFilter::split (const float* input, float* lowOut, float* highOut, int numSamples) noexcept
{
    if (dirty)
        updateCoefficients();

    for (int i = 0; i < numSamples; ++i)
    {
        const auto first = stage (input[i], s1, s2);
        const float low = stage (first.lp, s3, s4).lp;
        // The stage's all-pass minus the fourth-order low-pass: the Linkwitz-Riley high-pass.
        highOut[i] = (first.hp + (first.lp - k * first.bp)) - low;
        lowOut[i] = low;
    }
    snapToZero();
}
