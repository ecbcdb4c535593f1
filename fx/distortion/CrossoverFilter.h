#pragma once

#include <atomic>

/** The band-split filter of the multiband dynamics unit: a topology-preserving state-variable
    filter of Butterworth stages (k = sqrt 2). Two stages in cascade give the fourth-order
    Linkwitz-Riley low-pass and high-pass, one stage alone the matching second-order all-pass, and
    split() gives a complementary low/high pair whose sum is that all-pass. prepare() may run on
    the preparing thread; the coefficients are derived on the audio thread at the next call. */
struct CrossoverFilter
{
    enum Type
    {
        lowPass = 0,
        highPass = 1,
        allPass = 2
    };

    /** Stores the cutoff and the rate; the next process or split derives the coefficients. */
    void prepare (double sampleRate, float cutoffHz) noexcept;
    void reset() noexcept { s1 = s2 = s3 = s4 = 0.0f; }

    /** Filters in place according to type; another type leaves the samples alone. */
    void process (float* samples, int numSamples) noexcept;
    /** The fourth-order low-pass of input into lowOut and the complementary high-pass into
        highOut; lowOut may be input. */
    void split (const float* input, float* lowOut, float* highOut, int numSamples) noexcept;

    std::atomic<double> sampleRate{44100.0};
    std::atomic<float> cutoff{200.0f};
    bool dirty = true;
    int type = lowPass;
    float g = 0.0f, k = 0.0f, h = 0.0f;
    float s1 = 0.0f, s2 = 0.0f, s3 = 0.0f, s4 = 0.0f;

private:
    struct StageOutput
    {
        float hp, bp, lp;
    };

    /** One TPT stage on x with the integrator states a and b. */
    inline StageOutput stage (float x, float& a, float& b) const noexcept
    {
        const float hp = h * (x - k * a - a * g - b);
        const float v = g * hp;
        const float bp = a + v;
        a = bp + v;
        const float w = g * bp;
        const float lp = b + w;
        b = lp + w;
        return {hp, bp, lp};
    }

    void updateCoefficients() noexcept;
    /** States far below hearing become 0, so a resting filter settles to exact zeros instead of
        decaying through subnormal numbers. Once a call is enough. */
    void snapToZero() noexcept;
};
