/*
 * Applies one stereo-linked compression gain to a pair of channels. The setters store only a
 * changed value and mark the coefficients dirty; process() recomputes them first, and until a
 * positive sample rate is set it returns and leaves the samples untouched. For each sample, the
 * squared mid level feeds the detector, the follower tracks the detector, a static gain comes from
 * the follower, and a one-pole low-pass smooths that gain before it scales both channels. The last
 * static gain is published through the atomic for getGain.
 */
#include "fx/distortion/BandCompressor.h"

#include "fx/FxUnitHelpers.h"

#include <cmath>

namespace
{
constexpr float detectorMs = 20.0f;
constexpr double shortAttackMs = 1.1; // up to here the detector takes the attack's time
constexpr double smootherHz = 100.0;
} // namespace

void BandCompressor::setSampleRate (double rate) noexcept
{
    if (rate != sampleRate)
    {
        sampleRate = rate;
        dirty = true;
    }
}

void BandCompressor::setThreshold (float decibels) noexcept
{
    if (decibels != thresholdDb)
    {
        thresholdDb = decibels;
        dirty = true;
    }
}

void BandCompressor::setRatio (float newRatio) noexcept
{
    if (newRatio != ratio)
    {
        ratio = newRatio;
        dirty = true;
    }
}

void BandCompressor::setAttack (float milliseconds) noexcept
{
    if (milliseconds != attackMs)
    {
        attackMs = milliseconds;
        dirty = true;
    }
}

void BandCompressor::setRelease (float milliseconds) noexcept
{
    if (milliseconds != releaseMs)
    {
        releaseMs = milliseconds;
        dirty = true;
    }
}

void BandCompressor::reset() noexcept
{
    detector = envelope = 0.0f;
    gain.store (1.0f, std::memory_order_relaxed);
    smootherState = 1.0f;
}

void BandCompressor::updateCoefficients() noexcept
{
    if (sampleRate <= 0.0)
        return; // not prepared yet: stays dirty
    // w is -2π·1000 / rate, so dividing it by a time in ms gives exp(-2π / (rate · seconds)); at
    // 48 kHz and a 10 ms attack that is exp(-0.0131) ≈ 0.987.
    const float w = (1.0f / (float) sampleRate) * -6.2831855f * 1000.0f;
    attackCoeff = std::exp (w / attackMs);
    releaseCoeff = std::exp (w / releaseMs);
    detectorCoeff = (double) attackMs > shortAttackMs ? std::exp (w / detectorMs) : attackCoeff;
    // The threshold is a power because the detector holds squares: -20 dB gives 0.01.
    thresholdPower = std::pow (10.0f, thresholdDb / 10.0f);
    inverseThresholdPower = 1.0f / thresholdPower;
    inverseRatio = 1.0f / ratio;

    // A bilinear one-pole low-pass at 100 Hz, kept below Nyquist.
    const double t = std::tan (juce::MathConstants<double>::pi *
                               FxUnitHelpers::limitBelowNyquist (smootherHz, sampleRate) / sampleRate);
    const double a = 1.0 / (t + 1.0);
    a1 = (float) ((t - 1.0) * a);
    b0 = b1 = (float) (t * a);
    dirty = false;
}

void BandCompressor::process (float* left, float* right, int numSamples) noexcept
{
    if (dirty)
        updateCoefficients();
    if (dirty)
        return;

    float g = gain.load (std::memory_order_relaxed);
    const float exponent = (inverseRatio - 1.0f) * 0.5f; // on a power, so half the dB slope
    for (int i = 0; i < numSamples; ++i)
    {
        const float l = left[i], r = right[i];
        const float x = std::abs ((l + r) * 0.5f);
        // The new square carries the coefficient, the old value its complement.
        detector = (1.0f - detectorCoeff) * detector + (detectorCoeff * x) * x;
        const float c = detector > envelope ? attackCoeff : releaseCoeff;
        envelope = envelope * c + (1.0f - c) * detector;
        // With ratio 4 and the follower 10 dB above the threshold, 10^(-0.375) ≈ 0.42, a cut of
        // 7.5 dB.
        g = envelope < thresholdPower ? 1.0f : std::pow (envelope * inverseThresholdPower, exponent);

        // In transposed direct form, b0 + b1 equals 1 + a1, so a steady gain passes through the
        // smoother unchanged.
        const float y = g * b0 + smootherState;
        smootherState = g * b1 - y * a1;
        left[i] = l * y;
        right[i] = r * y;
    }
    gain.store (g, std::memory_order_relaxed);
}
