#pragma once

#include "synth/filters/SynthFilter.h"

#include <cmath>

/** "LP + Drive": a one-pole low-pass at the cutoff, a soft rational saturator whose amount the
    resonance control sets, and a second one-pole smoother. Audio thread, through
    SynthFilterBank. */
class RYX1DriveFilter final : public SynthFilter
{
public:
    RYX1DriveFilter();

    void reset() override;
    void process (float* io, const float* cutoffBlock, const float* resonanceBlock, int numSamples) override;
    void updateCoefficients() override;

    inline float processSample (float x) noexcept
    {
        low += g * (x - low);
        const float v = 4.0f * low;
        const float a = std::abs (v);
        // Slope drive + 1 at 0, tending to (drive + 1) / drive.
        const float s = std::copysign ((drive + 1.0f) * a / (drive * a + 1.0f), v);
        smoother += smootherCoefficient * (s - smoother);
        return 0.25f * smoother;
    }

private:
    float low = 0.0f;
    float smoother = 0.0f;
    float g = 0.0f;
    float smootherCoefficient = 0.0f;
    float drive = 0.0f;
};
