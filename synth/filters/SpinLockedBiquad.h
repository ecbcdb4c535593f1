#pragma once

#include <juce_core/juce_core.h>

/** A second-order filter section in transposed direct form II whose coefficients and state are
    guarded by a spin lock: the engine makes coefficients, clears the state and filters under
    it. One per channel of the sampler engine's hi-pass, and one per FM input of a voice. Audio
    thread. */
class SpinLockedBiquad
{
public:
    struct Coefficients
    {
        float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    };

    /** Second-order Butterworth high-pass by the bilinear transform, computed in double. */
    static Coefficients highPass (double cutoff, double sampleRate) noexcept;
    /** Second-order Butterworth low-pass by the bilinear transform, computed in double. */
    static Coefficients lowPass (double cutoff, double sampleRate) noexcept;

    void setCoefficients (const Coefficients& newCoefficients) noexcept;
    bool hasCoefficients() const noexcept { return made; }
    void clearState() noexcept;

    /** Filters a whole block in place (nothing before the first coefficients). */
    void process (float* io, int numSamples) noexcept;
    /** One sample, taking the lock for it. */
    float processSample (float x) noexcept;

private:
    float step (float x) noexcept
    {
        const auto y = c.b0 * x + z1;
        z1 = c.b1 * x - c.a1 * y + z2;
        z2 = c.b2 * x - c.a2 * y;
        return y;
    }

    juce::SpinLock lock;
    Coefficients c;
    float z1 = 0.0f, z2 = 0.0f;
    bool made = false;
};
