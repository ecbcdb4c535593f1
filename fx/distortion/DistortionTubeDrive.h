#pragma once

#include "fx/distortion/DistortionModel.h"
#include "fx/distortion/FirstOrderFilter.h"

#include <array>

/** Model 4, "Triode warmer": one common-cathode triode stage per channel. The grid voltage (input
    minus cathode voltage) drives a rational plate curve; plate and grid currents charge the
    bypassed cathode RC, integrated per sample (midpoint step); the plate voltage leaves through a
    30 Hz coupling high-pass, the tone filter and an output gain. "Tube" picks one of three tube
    types, each with its own stored operating point that reset pre-charges the stage to. */
class DistortionTubeDrive final : public DistortionModel<DistortionTubeDrive>
{
public:
    static constexpr int numTubes = 3;

    DistortionTubeDrive();

    void reset() override;
    juce::String getParameterText (int index, float value) const override;

    int getTubeIndex() const noexcept { return tubeIndex; }
    float getMakeupGain() const noexcept { return makeupGain; }

    void startCall() noexcept;
    float processChannel (size_t channel, float x, float delayed) noexcept;
    // The stage inverts: the comb keeps its output, the mix turns the sign back.
    float wetScale() const noexcept { return -1.0f; }

protected:
    void updateModelCoefficients() override;

private:
    struct Channel
    {
        float cathodeVoltage = 0.0f, plateCurrent = 0.0f, gridCurrent = 0.0f;
        float couplingState = 0.0f, toneState = 0.0f, highPassState = 0.0f;
    };

    struct Tube
    {
        float curveScale, bias, inputGain, outputGain;
        float cathodeVoltage, plateCurrent, gridCurrent, couplingState; // operating point
    };

    static const std::array<Tube, numTubes> tubes;

    FirstOrderFilter highPass, coupling, tone;
    std::array<Channel, 2> channels;
    int tubeIndex = numTubes - 1;
    float samplePeriod = 1.0f / 44100.0f;
    float cathodeInverseCapacitance = 0.0f;
    float makeupGain = 1.0f;
    float gridGain = 0.0f, combGain = 0.0f;
};
