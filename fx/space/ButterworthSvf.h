#pragma once

/** A second-order Butterworth low-pass or high-pass as a trapezoidal state-variable filter: the
    response of the bilinear Butterworth section, and it stays bounded while its cutoff moves
    every sample inside a feedback loop, where a direct-form section can gain energy. The delays
    filter their echoes with it. Audio thread, or where the owner is prepared. */
class ButterworthSvf
{
public:
    enum class Kind
    {
        lowPass,
        highPass
    };

    /** The cutoff is kept below half the sample rate. */
    void setup (Kind kind, double cutoff, double sampleRate) noexcept;
    void reset() noexcept { ic1eq = ic2eq = 0.0f; }

    inline float processSample (float x) noexcept
    {
        const float v3 = x - ic2eq;
        const float v1 = a1 * ic1eq + a2 * v3;
        const float v2 = ic2eq + a2 * ic1eq + a3 * v3;
        ic1eq = 2.0f * v1 - ic1eq;
        ic2eq = 2.0f * v2 - ic2eq;
        return highPass ? x - damping * v1 - v2 : v2;
    }

private:
    float a1 = 1.0f, a2 = 0.0f, a3 = 0.0f;
    float ic1eq = 0.0f, ic2eq = 0.0f;
    bool highPass = false;
    static constexpr float damping = 1.41421356f; // sqrt 2: Butterworth
};
