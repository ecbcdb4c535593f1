#pragma once

#include "synth/filters/FilterShaping.h"
#include "synth/filters/SynthFilterModel.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** "Roly": a four-pole low-pass of four transconductance one-pole stages with an inter-stage gain
    of 1.1 and a resonance loop whose gain falls as the last stage grows. The stage gains are
    scaled by tanhOverX of each stage's input difference, frozen for the sample, and the loop is
    solved in closed form on the previous input (one sample of latency). The resonance glides
    over 50 ms. Audio thread, through SynthFilterBank. */
class OTACascadeFilter final : public SynthFilterModel<OTACascadeFilter>
{
public:
    OTACascadeFilter();

    void reset() override;
    void updateCoefficients() override;

    inline float processSample (float x) noexcept
    {
        using FilterShaping::tanhOverX;

        const float k = resonanceAmount.getNextValue();
        const float p = previousInput;
        const float xh = 0.5f * (x + p);

        const float loopGain = loopScale * k * tanhOverX (loopScale * z3);
        const float b0 = g * tanhOverX (stageGain * xh - z0 - loopGain * z3);
        const float b1 = g * tanhOverX (stageGain * z0 - z1);
        const float b2 = g * tanhOverX (stageGain * z1 - z2);
        const float b3 = g * tanhOverX (stageGain * z2 - z3);

        const float c1 = stageGain * b1 / (1.0f + b0);
        const float c2 = stageGain * b2 / (1.0f + b1);
        const float c3 = stageGain * b3 / (1.0f + b2);

        const float open = (z3 + c3 * (z2 + c2 * (z1 + c1 * (z0 + stageGain * b0 * p)))) / (1.0f + b3);
        const float y3 = open / (1.0f + loopGain * b0 * c1 * c2 * c3 / (1.0f + b3));

        const float u0 = stageGain * p - loopGain * y3;
        const float y0 = (z0 + b0 * u0) / (1.0f + b0);
        const float y1 = (z1 + stageGain * b1 * y0) / (1.0f + b1);
        const float y2 = (z2 + stageGain * b2 * y1) / (1.0f + b2);

        z0 += 2.0f * b0 * (u0 - y0);
        z1 += 2.0f * b1 * (stageGain * y0 - y1);
        z2 += 2.0f * b2 * (stageGain * y1 - y2);
        z3 += 2.0f * b3 * (stageGain * y2 - y3);
        previousInput = x;
        return y3;
    }

private:
    static constexpr float stageGain = 1.1f;
    static constexpr float loopScale = 1.96f;

    float previousInput = 0.0f;
    float z0 = 0.0f, z1 = 0.0f, z2 = 0.0f, z3 = 0.0f;
    float g = 0.0f;
    juce::LinearSmoothedValue<float> resonanceAmount;
};
