#include "fx/distortion/DistortionHighGain.h"

#include <cmath>

namespace
{
constexpr float twoOverPi = 0.63661975f;
constexpr float leakResistance = 1200.0f;
// Stage input scaling and the clipper's small-signal slope (4 / 0.3 × 0.1 = 4 / 3).
constexpr float clipperInputScale = 0.1f;
constexpr float smallSignalGain = 4.0f / 3.0f;
constexpr float cornerPerFactor = leakResistance * smallSignalGain + 1.0f;
// The explicit midpoint step stays stable while 2 pi fc / rate < 2; keep a margin.
constexpr double maxCornerRatio = 0.25;

/** The capacitance factor of the stages, 0.1 .. 5.0. */
float capacitanceFactor (float hp) noexcept
{
    return hp * hp * hp * 4.9f + 0.1f;
}
} // namespace

DistortionHighGain::DistortionHighGain()
    : DistortionModel ("Guitar Combo", "Analog Modeling", "COMBO",
                       {{{"HP", 0.0f, {}}, {"Tone", 0.5f, {}}, {"Level", 0.5f, {}}}})
{
}

void DistortionHighGain::reset()
{
    Distortion::reset();
    for (auto& c : channels)
    {
        for (auto& s : c.stages)
            s = {};
        c.toneState = 0.0f;
    }
}

float DistortionHighGain::stageCorner (float hp) noexcept
{
    // dc/dt = K1 σ((x - c) 0.1) - K2 c linearises to a high-pass at (K1 · 4/3 + K2) / 2 pi, with
    // K1 = factor · 2 pi · 1200 and K2 = K1 / 1200.
    return capacitanceFactor (hp) * cornerPerFactor;
}

juce::String DistortionHighGain::getParameterText (int index, float value) const
{
    return index == 0 ? juce::String (stageCorner (value), 2) + " Hz" : percentText (value);
}

void DistortionHighGain::updateModelCoefficients()
{
    samplePeriod = (float) (1.0 / sampleRate);
    // At low rates the corner is held where the integration stays stable.
    const float factor = juce::jmin (capacitanceFactor (getParameter (0)),
                                     (float) (maxCornerRatio * sampleRate) / cornerPerFactor);
    chargeGain = factor * juce::MathConstants<float>::twoPi * leakResistance; // 1 / C
    leakGain = chargeGain / leakResistance;
    tone.setTone (getParameter (1), sampleRate);
}

void DistortionHighGain::startCall() noexcept
{
    stageDrive = drive.load (std::memory_order_acquire) * 0.25f;
    callFeedback = feedback.load (std::memory_order_acquire);
    limiterGain = (getParameter (2) + 1.0f) * 0.5f;
}

float DistortionHighGain::runStage (Stage& s, float x) const noexcept
{
    // Midpoint step of dc/dt = K1 σ((x - c) 0.1) - K2 c, the input at mid-step taken as the mean.
    const float c = s.charge;
    const float cMid =
        c + samplePeriod * 0.5f *
                (chargeGain * clipper ((s.previousInput - c) * clipperInputScale) - c * leakGain);
    const float cNew =
        c + samplePeriod * (chargeGain * clipper (((x + s.previousInput) * 0.5f - cMid) * clipperInputScale) -
                            leakGain * cMid);
    s.charge = cNew;
    s.previousInput = x;
    return clipper ((x - cNew) * clipperInputScale);
}

float DistortionHighGain::processChannel (size_t channel, float x, float delayed) noexcept
{
    auto& c = channels[channel];
    const float s1 = runStage (c.stages[0], x * 4.0f);
    const float s2 = runStage (c.stages[1], stageDrive * (s1 * 4.0f) - callFeedback * delayed);
    const float s3 = runStage (c.stages[2], s2 * 4.0f);
    const float t = tone.process (s3, c.toneState);
    return std::atan (limiterGain * (t * 0.5f)) * twoOverPi;
}
