#pragma once

#include "synth/filters/FilterShaping.h"
#include "synth/filters/SynthFilterModel.h"

#include <cmath>

/** "LP + Distortion": a one-pole low-pass at the cutoff, an asymmetric shaper (positive
    excursions fold back, negative ones clip) driven by the resonance control, a second one-pole
    smoother and a 10 Hz DC removal. Audio thread, through SynthFilterBank. */
class RYX1DistFilter final : public SynthFilterModel<RYX1DistFilter>
{
public:
    RYX1DistFilter();

    void reset() override;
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
        const float gain = inputGain;
        const float smoother = lowPass.processSample (x, [gain] (float low) { return shape (gain * low); });
        dc += dcCoefficient * (smoother - dc);
        return outputCompensation * (smoother - dc);
    }

private:
    FilterShaping::ShapedLowPass lowPass;
    float outputCompensation = 0.0f;
    float inputGain = 0.0f;
    float dcCoefficient = 0.0f;
    float dc = 0.0f;
};
