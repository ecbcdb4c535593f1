#pragma once

#include "synth/filters/FilterShaping.h"
#include "synth/filters/SynthFilterModel.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** "EMS VCS3": a four-stage diode ladder low-pass in which neighbouring stages are coupled through
    the differences of their states. The gains are scaled by tanhOverX of those differences,
    frozen for the sample, and the coupled system is solved in closed form. The resonance glides
    over 50 ms, except at the first update after a reset. Audio thread, through SynthFilterBank. */
class DiodeFontanaFilter final : public SynthFilterModel<DiodeFontanaFilter>
{
public:
    DiodeFontanaFilter();

    void reset() override;
    void updateCoefficients() override;

    /** Called by the block procedure after each coefficient refresh. */
    void afterRefresh() noexcept;

    inline float processSample (float x) noexcept
    {
        using FilterShaping::tanhOverX;

        const float k = resonanceAmount.getNextValue();
        const float ih = 0.5f * (x + previousInput) - k * z3;
        const float a0 = g * tanhOverX (ih);
        const float a1 = c * g * tanhOverX (c * (z1 - z0));
        const float a2 = c * g * tanhOverX (c * (z2 - z1));
        const float a3 = c * g * tanhOverX (c * (z3 - z2));
        const float e = d * g * tanhOverX (d * z3);

        const float n = z3 + 2.0f * a1 * z3 + a2 * (2.0f * z3 + 3.0f * a1 * z3) +
                        a3 * ((z3 + z2) + a1 * (2.0f * z3 + 2.0f * z2) +
                              a2 * ((z1 + z2 + z3) + a1 * (z0 + z1 + z2 + z3 + a0 * x)));
        const float den =
            1.0f + e + a1 * (2.0f * e + 2.0f) + a2 * (2.0f + 2.0f * e + a1 * (3.0f * e + 3.0f)) +
            a3 * (2.0f + e + a1 * (2.0f * e + 4.0f) + a2 * (3.0f + e + a1 * (4.0f + e + k * a0)));
        const float y = n / den;

        const float u3 = ((1.0f + e + a3) * y - z3) / a3;
        const float u2 = ((1.0f + a2 + a3) * u3 - z2 - a3 * y) / a2;
        const float u1 = ((1.0f + a1 + a2) * u2 - z1 - a2 * u3) / a1;

        // Each state gains twice the current into it minus the current out of it.
        const float i0 = a0 * (x - k * y);
        const float i1 = a1 * (u1 - u2);
        const float i2 = a2 * (u2 - u3);
        const float i3 = a3 * (u3 - y);
        z0 += 2.0f * (i0 - i1);
        z1 += 2.0f * (i1 - i2);
        z2 += 2.0f * (i2 - i3);
        z3 += 2.0f * (i3 - e * y);
        previousInput = x;

        // The ladder's own gain is 1 / (k + d); k makes up for it.
        return k * y;
    }

private:
    static constexpr float c = 0.5446623f; // 1 / 1.836, scales the inter-stage differences
    static constexpr float d = 0.18155411f; // c / 3, the last stage's own term

    float previousInput = 0.0f;
    float z0 = 0.0f, z1 = 0.0f, z2 = 0.0f, z3 = 0.0f;
    float g = 0.0f;
    juce::LinearSmoothedValue<float> resonanceAmount;
    bool firstUpdatePending = false;
};
