#pragma once

#include "synth/filters/SynthFilter.h"

#include <cmath>

/** "LP + Distortion": a one-pole low-pass at the cutoff, an asymmetric shaper (positive
    excursions fold back, negative ones clip) driven by the resonance control, a second one-pole
    smoother and a 10 Hz DC removal. Audio thread, through SynthFilterBank. */
class RYX1DistFilter final : public SynthFilter
{
public:
    RYX1DistFilter();

    void reset() override;
    void process (float* io, const float* cutoffBlock, const float* resonanceBlock, int numSamples) override;
    void updateCoefficients() override;

    /** Triangle fold of period 4 above 1, clip at −1 below. */
    static inline float shape (float v) noexcept
    {
        if (v > 1.0f)
            return std::abs (std::abs (std::fmod (v - 1.0f, 4.0f)) - 2.0f) - 1.0f;

        return v < -1.0f ? -1.0f : v;
    }

    inline float processSample (float x) noexcept
    {
        low += g * (x - low);
        const float w = shape (inputGain * low);
        smoother += smootherCoefficient * (w - smoother);
        dc += dcCoefficient * (smoother - dc);
        return outputCompensation * (smoother - dc);
    }

private:
    float low = 0.0f;
    float smoother = 0.0f;
    float g = 0.0f;
    float smootherCoefficient = 0.0f;
    float outputCompensation = 0.0f;
    float inputGain = 0.0f;
    float dcCoefficient = 0.0f;
    float dc = 0.0f;
};
