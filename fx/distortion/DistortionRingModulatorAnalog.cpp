/*
 * Builds the analog ring modulator's controls and texts, derives the carrier frequency and the
 * per-sample phase step from Rate whenever the coefficients update, and in startCall reads drive,
 * feedback and the diode knee for the per-sample code in the header; reset zeroes the carrier
 * phase and both tone states.
 */
#include "fx/distortion/DistortionRingModulatorAnalog.h"

#include "fx/FxUnitHelpers.h"

#include <cmath>

namespace
{
constexpr float maxFeedback = 0.5f;
constexpr float feedbackScale = 0.99f;
constexpr float kneeOffset = 0.2f;
} // namespace

DistortionRingModulatorAnalog::DistortionRingModulatorAnalog()
    : DistortionModel ("Ring Modulator", "Static Waveshaping", "RMODA",
                       {{{"Diode", 0.5f, {}}, {"Tone", 0.5f, {}}, {"Rate", 0.0f, {}}}})
{
}

void DistortionRingModulatorAnalog::reset()
{
    Distortion::reset();
    carrierPhase = 0.0f;
    toneState[0] = toneState[1] = 0.0f;
}

float DistortionRingModulatorAnalog::carrierFrequencyFor (float rate) noexcept
{
    // Exponential in rate: rate 0.5 gives 200^0.65, about 31.3 Hz, and rate 0 gives about 0.12 Hz.
    return std::pow (200.0f, rate * 2.1f - 0.4f);
}

juce::String DistortionRingModulatorAnalog::getParameterText (int index, float value) const
{
    if (index == 2)
        return juce::String (carrierFrequencyFor (value), 2) + " Hz";
    return percentText (value);
}

void DistortionRingModulatorAnalog::updateModelCoefficients()
{
    // 0.12 Hz .. 8161 Hz; kept below Nyquist so one wrap per sample keeps the phase in range.
    carrierFrequency =
        (float) FxUnitHelpers::limitBelowNyquist (carrierFrequencyFor (getParameter (2)), sampleRate);
    phaseStep = (float) (carrierFrequency * juce::MathConstants<double>::twoPi / sampleRate);
    tone.setTone (getParameter (1), sampleRate);
}

void DistortionRingModulatorAnalog::startCall() noexcept
{
    callDrive = drive.load (std::memory_order_acquire);
    // Feedback is capped at 0.5, then scaled: a feedback of 0.8 becomes 0.5 × 0.99 = 0.495.
    callFeedback = juce::jmin (feedback.load (std::memory_order_acquire), maxFeedback) * feedbackScale;

    // The knee spans -0.2 - Diode .. Diode + 0.2; inside it the ring multiplies with gain 4 / width.
    const float d = getParameter (0);
    // Diode 0.5 gives a knee from -0.7 to 0.7, a width of 1.4 and a half-width of 0.7.
    kneeLow = -kneeOffset - d;
    kneeHigh = d + kneeOffset;
    kneeWidth = kneeHigh - kneeLow;
    kneeHalf = kneeWidth * 0.5f;
}
