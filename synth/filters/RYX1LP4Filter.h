#pragma once

#include "synth/filters/SynthFilterModel.h"

/** "4-Pole": a four-stage low-pass ladder in which each stage is coupled to the next, with a
    resonance loop high-passed at 145 Hz before it is subtracted from the input, and an output
    compensated in gain and freed of DC by a 20 Hz high-pass. Linear. Audio thread, through
    SynthFilterBank. */
class RYX1LP4Filter final : public SynthFilterModel<RYX1LP4Filter>
{
public:
    RYX1LP4Filter();

    void reset() override;
    void updateCoefficients() override;

    inline float processSample (float x) noexcept
    {
        const float fb = k * stage4;
        feedbackLow += feedbackCoefficient * (fb - feedbackLow);
        const float u = x - (fb - feedbackLow);

        // Each stage takes the new value of the one before it and the old value of the one after.
        stage1 += 2.0f * g * (u - stage1 + stage2);
        stage2 += g * (stage1 - 2.0f * stage2 + stage3);
        stage3 += g * (stage2 - 2.0f * stage3 + stage4);
        stage4 += g * (stage3 - 2.0f * stage4);

        const float o = 2.0f * outputCompensation * stage4;
        outputDc += dcCoefficient * (o - outputDc);
        return o - outputDc;
    }

    /** The feedback gain, for tests of the resonance scaling. */
    float getFeedbackGain() const noexcept { return k; }

private:
    float stage1 = 0.0f, stage2 = 0.0f, stage3 = 0.0f, stage4 = 0.0f;
    float feedbackLow = 0.0f; // the feedback's 145 Hz low-pass
    float outputDc = 0.0f; // the output's 20 Hz low-pass
    float k = 0.0f;
    float outputCompensation = 0.0f;
    float g = 0.0f;
    float feedbackCoefficient = 0.0f;
    float dcCoefficient = 0.0f;
};
