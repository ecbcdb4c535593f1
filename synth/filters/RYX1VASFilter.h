#pragma once

#include "synth/filters/SynthFilterModel.h"

#include <cmath>

/** "2-Pole" family: a state-variable filter stepped twice per sample (the second pass only moves
    the state), with a low-pass, high-pass, band-pass or notch output and an optional soft
    saturation of the band-pass state. Audio thread, through SynthFilterBank. */
class RYX1VASFilter final : public SynthFilterModel<RYX1VASFilter>
{
public:
    RYX1VASFilter (int mode, bool saturated);

    void reset() override;
    void updateCoefficients() override;

    /** The band-pass state's saturation: linear up to 0.125, soft above, 0.5625 beyond 1. */
    static inline float saturate (float v) noexcept
    {
        const float a = std::abs (v);
        float magnitude = a;

        if (a > 1.0f)
        {
            magnitude = 0.5625f;
        }
        else if (a > 0.125f)
        {
            const float over = (a - 0.125f) / 1.125f;
            magnitude = 0.125f + (a - 0.125f) / (1.0f + over * over);
        }

        return v >= 0.0f ? magnitude : -magnitude;
    }

    inline float processSample (float x) noexcept
    {
        const float input = inputGain * x;
        const float out = step (input);
        step (input);
        return out;
    }

private:
    inline float step (float input) noexcept
    {
        low += f * band;
        const float high = input - low - q * band;
        band += f * high;

        if (saturated)
            band = saturate (band);

        switch (mode)
        {
            case lowPass:
                return low;
            case highPass:
                return high;
            case bandPass:
                return band;
            default:
                return low + high;
        }
    }

    float low = 0.0f;
    float band = 0.0f;
    float f = 0.0f;
    float q = 0.0f;
    float inputGain = 0.0f; // √q
    const int mode;
    const bool saturated;
};
