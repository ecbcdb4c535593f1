#pragma once

#include "synth/filters/SynthFilterModel.h"

/** "LP 6": a one-pole trapezoidal low-pass (6 dB per octave) that ignores the resonance.
    Audio thread, through SynthFilterBank. */
class TPTLP1Filter final : public SynthFilterModel<TPTLP1Filter>
{
public:
    TPTLP1Filter();

    void reset() override;
    void updateCoefficients() override;

    inline float processSample (float x) noexcept
    {
        const float v = G * (x - s);
        const float y = s + v;
        s = y + v;
        return y;
    }

private:
    float G = 0.0f; // g / (1 + g)
    float s = 0.0f;
};
