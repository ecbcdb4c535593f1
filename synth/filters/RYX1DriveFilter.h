#pragma once

#include "synth/filters/FilterShaping.h"
#include "synth/filters/SynthFilterModel.h"

#include <cmath>

/** "LP + Drive": a one-pole low-pass at the cutoff, a soft rational saturator whose amount the
    resonance control sets, and a second one-pole smoother. Audio thread, through
    SynthFilterBank. */
class RYX1DriveFilter final : public SynthFilterModel<RYX1DriveFilter>
{
public:
    RYX1DriveFilter();

    void reset() override;
    void updateCoefficients() override;

    /** Slope drive + 1 at 0, tending to (drive + 1) / drive; the sign bit is kept. */
    static inline float saturate (float v, float drive) noexcept
    {
        const float a = std::abs (v);
        return std::copysign ((drive + 1.0f) * a / (drive * a + 1.0f), v);
    }

    inline float processSample (float x) noexcept
    {
        const float d = drive;
        return 0.25f * lowPass.processSample (x, [d] (float low) { return saturate (4.0f * low, d); });
    }

private:
    FilterShaping::ShapedLowPass lowPass;
    float drive = 0.0f;
};
