#pragma once

#include "synth/filters/FilterShaping.h"
#include "synth/filters/SynthFilterModel.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** "Corgy": a two-pole low-pass of two one-pole stages with a resonance loop from the output into
    the first stage, its gain scaled by tanhOverX of the first stage's state (frozen for the
    sample), solved in closed form on the previous input (one sample of latency). The resonance
    glides over 50 ms. Audio thread, through SynthFilterBank. */
class MS20Filter final : public SynthFilterModel<MS20Filter>
{
public:
    MS20Filter();

    void reset() override;
    void updateCoefficients() override;

    inline float processSample (float x) noexcept
    {
        const float k = resonanceAmount.getNextValue();
        const float p = previousInput;
        const float loopGain = k * FilterShaping::tanhOverX (k * z1);

        const float den = 1.0f + g + g * (g + 1.0f) + loopGain * g * g;
        const float m = (g * (g + 1.0f) * p + z1 * (g + 1.0f) - z2 * loopGain * g) / den;
        const float y = (g * g * p + g * z1 + z2 + g * z2) / den;

        // The feedback term in the second state keeps the DC gain at 1 below self-oscillation.
        z1 = z1 + 2.0f * g * ((p - m) - loopGain * y);
        z2 = z2 + 2.0f * g * ((m + loopGain * y) - y);
        previousInput = x;
        return y;
    }

private:
    float previousInput = 0.0f;
    float z1 = 0.0f, z2 = 0.0f;
    float g = 0.0f;
    juce::LinearSmoothedValue<float> resonanceAmount;
};
