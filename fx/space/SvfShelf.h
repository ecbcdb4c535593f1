#pragma once

/** A second-order shelf as a trapezoidal state-variable filter, in Simper's form: the response
    of the cookbook shelf, and stable while its corner moves every sample, which a direct-form
    section inside a reverb's feedback loop is not. The hall and plate reverbs damp their tanks
    with it. setup() may run per sample; everything runs on the audio thread or where the owner
    is prepared. */
class SvfShelf
{
public:
    enum class Kind
    {
        low, // shelfGain below the corner, 1 above
        high // 1 below the corner, shelfGain above
    };

    /** shelfGain is the linear gain of the shelved side (0.5 is -6 dB); the corner is kept between
        2 Hz and just below half the sample rate. */
    void setup (Kind kind, double cutoff, double q, double shelfGain, double sampleRate) noexcept;
    /** Takes another shelf's design, keeping this one's state. */
    void takeCoefficients (const SvfShelf& other) noexcept
    {
        a1 = other.a1;
        a2 = other.a2;
        a3 = other.a3;
        m0 = other.m0;
        m1 = other.m1;
        m2 = other.m2;
        g = other.g;
        k = other.k;
    }
    void reset() noexcept { ic1eq = ic2eq = 0.0f; }

    inline float processSample (float x) noexcept
    {
        const float v3 = x - ic2eq;
        const float v1 = a1 * ic1eq + a2 * v3;
        const float v2 = ic2eq + a2 * ic1eq + a3 * v3;
        ic1eq = 2.0f * v1 - ic1eq;
        ic2eq = 2.0f * v2 - ic2eq;
        return m0 * x + m1 * v1 + m2 * v2;
    }

    /** The magnitude at hz, for tests and displays. */
    double magnitudeAt (double hz, double sampleRate) const noexcept;

private:
    float a1 = 1.0f, a2 = 0.0f, a3 = 0.0f;
    float m0 = 1.0f, m1 = 0.0f, m2 = 0.0f;
    float g = 0.0f, k = 1.0f;
    float ic1eq = 0.0f, ic2eq = 0.0f;
};
