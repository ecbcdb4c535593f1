/*
 * Tracks the absolute level of the samples fed on the audio thread and publishes it through an
 * atomic at a fixed sample interval. updateLevels later turns the last published value into
 * decibels, floored at silentDb.
 */
#include "fx/dynamics/SimpleVuMeter2.h"

#include <cmath>

namespace
{
constexpr double releaseCornerTimesTwoPi = 314.15927; // 2 pi x 50 Hz
}

void SimpleVuMeter2::setSampleRate (double rate)
{
    AbstractVuMeterDSP::setSampleRate (rate);
    attackCoefficient = 0.0f;
    // A zero attack coefficient lets the follower take any higher sample at once. The release
    // coefficient is exp(-2π·50/rate), for example about 0.9935 at 48 kHz.
    releaseCoefficient = rate > 0.0 ? (float) std::exp (-releaseCornerTimesTwoPi / rate) : 0.0f;
}

void SimpleVuMeter2::reset()
{
    follower = 0.0f;
    levelDb = silentDb;
    handedOverLevel = 0.0f;
    sampleCounter = 0;
}

void SimpleVuMeter2::updateLevels()
{
    const float level = handedOverLevel.load();
    levelDb = level > 0.0f ? std::fmax (20.0f * std::log10 (level), silentDb) : silentDb;
}

void SimpleVuMeter2::feed (float x) noexcept
{
    // NaN counts as silence, so it reaches neither the follower nor the clip flag.
    const float a = std::isnan (x) ? 0.0f : std::abs (x);
    if (a > 1.0f)
        clip.store (true, std::memory_order_relaxed);

    // Jumps to every new peak, falls with a 50 Hz one-pole.
    const float c = a > follower ? attackCoefficient : releaseCoefficient;
    follower = follower * c + a * (1.0f - c);
    // The decaying tail is flushed to zero instead of creeping towards denormal values.
    if (follower < 1.0e-15f)
        follower = 0.0f;

    // The counter is compared before it counts this sample: a hand-over every interval + 1.
    if (sampleCounter >= handOverInterval)
    {
        handedOverLevel.store (follower, std::memory_order_relaxed);
        sampleCounter = 0;
    }
    else
    {
        ++sampleCounter;
    }
}

void SimpleVuMeter2::processBlock (const float* data, int numSamples)
{
    if (!enabled || numSamples < 1)
        return;
    for (int i = 0; i < numSamples; ++i)
        feed (data[i]);
}
