#pragma once

#include "fx/distortion/DistortionModel.h"
#include "fx/distortion/FirstOrderFilter.h"

#include <cmath>

/** Model 2, "Ring Modulator": the input times an internal sine carrier through a model of a
    four-diode ring. Each diode is a soft rectifier whose knee "Diode" sets, so small signals are
    multiplied almost ideally and large ones distort as a diode ring does. Tone filter behind. */
class DistortionRingModulatorAnalog final : public DistortionModel<DistortionRingModulatorAnalog>
{
public:
    DistortionRingModulatorAnalog();

    void reset() override;
    juce::String getParameterText (int index, float value) const override;

    /** The carrier frequency for a "Rate" position: 200^(2.1 value - 0.4) Hz. */
    static float carrierFrequencyFor (float rate) noexcept;
    float getCarrierFrequency() const noexcept { return carrierFrequency; }

    void startCall() noexcept;
    Frame processFrame (float left, float right, float delayedLeft, float delayedRight) noexcept
    {
        const float c = std::sin (carrierPhase);
        carrierPhase += phaseStep;
        if (carrierPhase >= juce::MathConstants<float>::twoPi)
            carrierPhase -= juce::MathConstants<float>::twoPi;

        return {processChannel (0, c, left, delayedLeft), processChannel (1, c, right, delayedRight)};
    }

protected:
    void updateModelCoefficients() override;

private:
    /** A soft rectifier: 0 below lo, a parabola across the knee, then a line of slope 1. */
    float diode (float v) const noexcept
    {
        if (v <= kneeLow)
            return 0.0f;
        if (v <= kneeHigh)
            return (v - kneeLow) * (v - kneeLow) * 0.5f / kneeWidth;
        return kneeHalf + (v - kneeHigh);
    }

    float processChannel (size_t channel, float c, float x, float delayed) noexcept
    {
        const float m = x * callDrive - callFeedback * delayed;
        // Paired so that m = 0 cancels exactly.
        const float y = (diode (c + m) - diode (c - m)) + (diode (-m - c) - diode (m - c));
        return tone.process (y, toneState[channel]);
    }

    FirstOrderFilter tone;
    float toneState[2] = {};
    float carrierFrequency = 20.0f, carrierPhase = 0.0f, phaseStep = 0.0f;
    float kneeLow = -0.2f, kneeHigh = 0.2f, kneeWidth = 0.4f, kneeHalf = 0.2f;
    float callDrive = 1.0f, callFeedback = 0.0f;
};
