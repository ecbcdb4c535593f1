#pragma once

#include "synth/filters/SpinLockedBiquad.h"

/** A second-order section in transposed direct form II, single precision, and the designs the
    delays and reverbs use. It holds no lock: the unit that owns it writes its coefficients and
    runs it under the slot lock, so the two never overlap. A new section passes its input through
    until a design is written. Audio thread, or the thread preparing the unit. */
class Biquad
{
public:
    using Coefficients = SpinLockedBiquad::Coefficients;

    /** Second-order Butterworth sections (Q 1/sqrt 2) by the bilinear transform, in double; the
        cutoff is kept below half the sample rate. */
    static Coefficients highPass (double cutoff, double sampleRate) noexcept;
    static Coefficients lowPass (double cutoff, double sampleRate) noexcept;
    /** Cookbook peaking section; peakGain is the linear gain at the centre. */
    static Coefficients peak (double centre, double q, double peakGain, double sampleRate) noexcept;
    /** Cookbook all-pass with its bandwidth in octaves: unit gain, the phase turning around the
        centre. */
    static Coefficients allPass (double centre, double octaves, double sampleRate) noexcept;

    void setCoefficients (const Coefficients& newCoefficients) noexcept { c = newCoefficients; }
    const Coefficients& getCoefficients() const noexcept { return c; }
    void reset() noexcept { z1 = z2 = 0.0f; }

    inline float processSample (float x) noexcept
    {
        const float y = c.b0 * x + z1;
        z1 = c.b1 * x - c.a1 * y + z2;
        z2 = c.b2 * x - c.a2 * y;
        return y;
    }

    void processBlock (float* samples, int numSamples) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
            samples[i] = processSample (samples[i]);
        snapToZero();
    }

    /** A state far below hearing (-160 dB) becomes 0, so a resting filter settles to exact
        zeros instead of decaying through subnormal numbers. Once a block is enough. */
    void snapToZero() noexcept
    {
        constexpr float inaudible = 1.0e-8f;
        if (!(z1 < -inaudible || z1 > inaudible))
            z1 = 0.0f;
        if (!(z2 < -inaudible || z2 > inaudible))
            z2 = 0.0f;
    }

private:
    Coefficients c;
    float z1 = 0.0f, z2 = 0.0f;
};
