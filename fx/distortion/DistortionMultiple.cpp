/*
 * Holds the static waveshaper's set-up and curves. updateModelCoefficients sets the high-pass and
 * tone filters from the first two parameters, startCall reads the chosen curve, the drive and the
 * comb factor once per call, and shape maps one sample through the chosen curve, with foldover
 * doing the folding.
 */
#include "fx/distortion/DistortionMultiple.h"

#include <cmath>

namespace
{
constexpr float twoOverPi = 0.63661975f;
// For u = 1 the WK curve gives 0.99375; for u = 4, (4 + (2 - 4) × 0.05) × 0.99375 ≈ 3.876, clipped
// to the ±2 limit.
constexpr float wkMix = 0.05f, wkGain = 0.99375f, wkLimit = 2.0f;
} // namespace

DistortionMultiple::DistortionMultiple()
    : DistortionModel ("Static waveshaper", "Static Waveshaping", "MULTIPLE",
                       {{{"Hi-Pass", 0.0f, {}},
                         {"Tone", 0.5f, {}},
                         {"Shape", 0.0f, {"tanh", "atan", "sine", "square", "rectifier", "WK", "foldover"}}}})
{
}

void DistortionMultiple::reset()
{
    Distortion::reset();
    highPassState[0] = highPassState[1] = toneState[0] = toneState[1] = 0.0f;
}

juce::String DistortionMultiple::getParameterText (int index, float value) const
{
    if (index == 2)
        return choiceText (2, value);
    return index == 0 ? cutoffText (value) : percentText (value);
}

void DistortionMultiple::updateModelCoefficients()
{
    highPass.setHighPass (cubicCutoff (getParameter (0)), sampleRate);
    tone.setTone (getParameter (1), sampleRate);
}

void DistortionMultiple::startCall() noexcept
{
    // The clamp keeps curve a valid case even if choiceIndex returns something outside 0 .. 6.
    curve = juce::jlimit (0, numCurves - 1, choiceIndex (getParameter (2), numCurves));
    callDrive = drive.load (std::memory_order_acquire);
    // The WK curve reaches ±2, so its loop takes a quarter of the feedback of the others..
    combFactor = (curve == wkCurve ? 0.5f : 2.0f) * feedback.load (std::memory_order_acquire);
}

float DistortionMultiple::foldover (float u) noexcept
{
    // fmod of an infinity is NaN, so non-finite input is mapped to silence first.
    if (!std::isfinite (u))
        return 0.0f;
    // Reflection at ±1 is a triangle wave of period 4 in u: fold u + 1 into 0 .. 4.
    float m = std::fmod (u + 1.0f, 4.0f);
    if (m < 0.0f)
        m += 4.0f;
    // u = 2.5 gives m = 3.5 and -0.5, the reflection of 1.5 past 1; u = -2.5 gives m = 2.5 and
    // 0.5.
    return m <= 2.0f ? m - 1.0f : 3.0f - m;
}

float DistortionMultiple::shape (int c, float u) noexcept
{
    switch (c)
    {
        case tanhCurve:
            return std::tanh (u);
        case atanCurve:
            return std::atan (u) * twoOverPi;
        case sineCurve:
            return std::sin (u);
        case squareCurve:
            return juce::jlimit (-1.0f, 1.0f, u);
        case rectifierCurve:
            // Output lies in 0 .. 1: both polarities fold to positive.
            return juce::jmin (std::abs (u), 1.0f);
        case wkCurve:
        {
            const float s = u >= 0.0f ? std::sqrt (u) : -std::sqrt (-u);
            return juce::jlimit (-wkLimit, wkLimit, (u + (s - u) * wkMix) * wkGain);
        }
        default:
            // The foldover curve lands here, as would any index no other case names.
            return foldover (u);
    }
}
