#pragma once

#include "fx/distortion/DistortionModel.h"
#include "fx/distortion/FirstOrderFilter.h"

#include <array>

/** Model 6, "Diode Clipper", also the drive stage of the Hallmaker reverb: an RC low-pass (series
    resistor, capacitor to ground) with anti-parallel silicon diodes across the capacitor,
    integrated with the second-order backward-differentiation formula. The implicit equation of
    each step is never iterated while processing: its solution comes from a table solved once per
    process and read with a cubic Hermite spline. Input high-pass in front, tone filter behind. */
class DistortionDiodeClipper final : public DistortionModel<DistortionDiodeClipper>
{
public:
    static constexpr int tableSteps = 2000;

    DistortionDiodeClipper();

    void reset() override;
    juce::String getParameterText (int index, float value) const override;

    /** The solution of V + c0 sinh (V / nVt) = -p at 44.1 kHz and 10 nF, interpolated; it holds at
        ±0.806338 outside the table. */
    static float solve (float p) noexcept;

    void startCall() noexcept;
    float processChannel (size_t channel, float x, float delayed) noexcept
    {
        auto& c = channels[channel];
        const float u = x * callDrive - combFactor * delayed;
        const float w = highPass.process (u, c.highPassState);
        // BDF2: (1 + k) V + k 2 Is R sinh (V / nVt) = 4/3 V1 - 1/3 V2 + k w.
        const float p = ((c.voltage2 / 3.0f + (-4.0f * c.voltage1) / 3.0f) - bdfCoefficient * w) * bdfScale;
        const float v = solve (p);
        const float out = tone.process (v, c.toneState);
        c.voltage2 = c.voltage1;
        c.voltage1 = v;
        return out;
    }

private:
    struct Channel
    {
        float voltage1 = 0.0f, voltage2 = 0.0f; // one and two samples back
        float highPassState = 0.0f, toneState = 0.0f;
    };

    void updateModelCoefficients() override;

    FirstOrderFilter highPass, tone;
    std::array<Channel, 2> channels;
    float bdfCoefficient = 0.0f, bdfScale = 1.0f;
    float callDrive = 1.0f, combFactor = 0.0f;
};
