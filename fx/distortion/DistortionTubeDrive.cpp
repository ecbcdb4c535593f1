#include "fx/distortion/DistortionTubeDrive.h"

#include <cmath>

namespace
{
constexpr float cathodeConductance = 0.001f; // 1 kOhm cathode resistor
constexpr float plateConductance = 1.0e-5f; // 100 kOhm plate load
constexpr float gridConductance = 5.0e-6f; // 200 kOhm
constexpr float supplyVoltage = 300.0f;
constexpr double couplingCutoff = 30.0;
// At 0 dB of drive the output gains 12 dB; from 12 dB of drive up the makeup is 1.
constexpr float makeupDecibels = 12.0f;
constexpr float lowestDrive = 1.0e-3f;

/** The plate curve: a rational sigmoid that tends to ±1. */
float plateCurve (float v) noexcept
{
    const float a = std::abs (v);
    const float f = a * (a + 3.0f) + 6.0f;
    return v * f / (a * f + 12.0f);
}

/** The grid clamp: u itself below the conduction knee, a fitted polynomial above it. */
float gridClamp (float u) noexcept
{
    if ((double) u <= -0.251096833179776)
        return u;
    const float u2 = u * u, u3 = u2 * u;
    return u * 0.02942225f + u3 * (u3 * -9.449697e-12f + 8.42395e-06f) - 0.22971919f + u2 * -0.0006697137f;
}
} // namespace

// clang-format off
const std::array<DistortionTubeDrive::Tube, DistortionTubeDrive::numTubes> DistortionTubeDrive::tubes {{
    // curve  bias  in    out     cathode V   plate I        grid I  coupling state
    {0.3f,    0.6f, 0.2f, 0.015f, 1.6107959f, 0.0016107964f, 0.0f,   -138.77563f}, // 12AU7
    {0.2f,    0.1f, 0.4f, 0.005f, 1.3494617f, 0.0013494621f, 0.0f,   -164.88118f}, // 12AT7
    {0.0f,    0.0f, 1.0f, 0.004f, 1.1655093f, 0.0011655089f, 0.0f,   -183.25687f}, // 12AX7
}};
// clang-format on

DistortionTubeDrive::DistortionTubeDrive()
    : DistortionModel (
          "Triode warmer", "Analog Modeling", "TRIODE",
          {{{"Hi-Pass", 0.0f, {}}, {"Tone", 0.5f, {}}, {"Tube", 1.0f, {"12AU7", "12AT7", "12AX7"}}}})
{
    reset();
}

void DistortionTubeDrive::reset()
{
    Distortion::reset();
    const auto& tube = tubes[(size_t) tubeIndex];
    for (auto& c : channels)
    {
        // Starts at rest at the tube's operating point instead of settling from zero.
        c.cathodeVoltage = tube.cathodeVoltage;
        c.plateCurrent = tube.plateCurrent;
        c.gridCurrent = tube.gridCurrent;
        c.couplingState = tube.couplingState;
        c.toneState = c.highPassState = 0.0f;
    }
}

juce::String DistortionTubeDrive::getParameterText (int index, float value) const
{
    if (index == 2)
        return choiceText (2, value);
    return index == 0 ? cutoffText (value, "Hz") : percentText (value);
}

void DistortionTubeDrive::updateModelCoefficients()
{
    const float hiPass = getParameter (0);
    samplePeriod = (float) (1.0 / sampleRate);
    // "Hi-Pass" moves the input high-pass and the cathode capacitance (0.1 µF .. 10 µF) together.
    cathodeInverseCapacitance = std::pow (10.0f, 7.0f - 2.0f * hiPass);
    tone.setTone (getParameter (1), sampleRate);
    coupling.setHighPass (couplingCutoff, sampleRate);
    const float g = juce::jmax (drive.load (std::memory_order_acquire), lowestDrive);
    makeupGain = juce::jmax (std::pow (10.0f, (makeupDecibels - 20.0f * std::log10 (g)) / 20.0f), 1.0f);
    highPass.setHighPass (cubicCutoff (hiPass), sampleRate);

    const int tube = juce::jlimit (0, numTubes - 1, choiceIndex (getParameter (2), numTubes));
    if (tube != tubeIndex)
    {
        tubeIndex = tube;
        reset();
    }
}

void DistortionTubeDrive::startCall() noexcept
{
    const float g = drive.load (std::memory_order_acquire);
    const float tubeGain = tubes[(size_t) tubeIndex].inputGain;
    gridGain = tubeGain * g;
    combGain = 2.0f * std::sqrt (g) * tubeGain * feedback.load (std::memory_order_acquire);
}

float DistortionTubeDrive::processChannel (size_t channel, float x, float delayed) noexcept
{
    auto& c = channels[channel];
    const auto& tube = tubes[(size_t) tubeIndex];
    const float h = highPass.process (x, c.highPassState);

    // Midpoint step of dV/dt = (I - V / Rk) / C.
    const float current = c.plateCurrent + c.gridCurrent;
    const float step = cathodeInverseCapacitance * samplePeriod;
    const float v = c.cathodeVoltage;
    const float vMid = v + step * (current - cathodeConductance * v) * 0.5f;
    const float vNew = v + step * (current - cathodeConductance * vMid);

    const float u = (gridGain * h - combGain * delayed) - vNew; // grid to cathode
    float plate = ((tube.curveScale + 1.0f) * plateCurve (u + 1.5f + tube.bias) * -100.0f + 200.0f) -
                  tube.curveScale * 100.0f;
    if (u > 0.0f)
        plate *= (tube.bias + u) * -0.006f + 1.0f;

    c.plateCurrent = (supplyVoltage - plate) * plateConductance;
    c.gridCurrent = (u - gridClamp (u)) * gridConductance;
    c.cathodeVoltage = vNew;

    const float coupled = coupling.process (plate, c.couplingState);
    return tube.outputGain * tone.process (coupled, c.toneState) * makeupGain;
}
