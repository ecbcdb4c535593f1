#pragma once

#include "fx/FxUnitHelpers.h"

#include <cmath>

/** The first-order filter of the distortion models: coefficients from the bilinear transform
    (g = tan (pi fc / rate)), run in transposed direct form II (y = b0 x + s; s = b1 x - a1 y) on a
    state the caller keeps per channel. Cut-offs are limited below Nyquist, so every rate gives a
    stable filter. */
struct FirstOrderFilter
{
    static double prewarp (double cutoff, double sampleRate) noexcept
    {
        const double fc = FxUnitHelpers::limitBelowNyquist (cutoff, sampleRate);
        return std::tan (juce::MathConstants<double>::pi * fc / sampleRate);
    }

    void setLowPass (double cutoff, double sampleRate) noexcept
    {
        const double g = prewarp (cutoff, sampleRate);
        b0 = b1 = (float) (g / (1.0 + g));
        a1 = (float) ((g - 1.0) / (g + 1.0));
    }

    void setHighPass (double cutoff, double sampleRate) noexcept
    {
        const double g = prewarp (cutoff, sampleRate);
        b0 = (float) (1.0 / (1.0 + g));
        b1 = -b0;
        a1 = (float) ((g - 1.0) / (g + 1.0));
    }

    /** The models' "Tone" tilt: up to 0.5 a low-pass from (2t)³ × 19900 + 100 Hz (neutral at 0.5,
        20 kHz), above it a high-pass from (2t - 1)³ × highPassSpan + 20 Hz. */
    void setTone (float t, double sampleRate, float highPassSpan = 7980.0f) noexcept
    {
        if (t > 0.5f)
        {
            const float u = 2.0f * t - 1.0f;
            setHighPass (u * u * u * highPassSpan + 20.0f, sampleRate);
        }
        else
        {
            const float u = 2.0f * t;
            setLowPass (u * u * u * 19900.0f + 100.0f, sampleRate);
        }
    }

    float process (float x, float& state) const noexcept
    {
        const float y = b0 * x + state;
        state = b1 * x - a1 * y;
        return y;
    }

    float a1 = 0.0f, b0 = 0.0f, b1 = 0.0f;
};
