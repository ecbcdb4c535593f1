#pragma once

#include "fx/distortion/DistortionModel.h"
#include "fx/distortion/FirstOrderFilter.h"

#include <array>
#include <cmath>

/** Model 5, "Guitar Combo": a high-gain amplifier of three identical saturating stages in series,
    each a rational clipper fed through a coupling capacitor whose charge is integrated per sample,
    then the tone filter and an arctangent limiter. The comb enters at the second stage. */
class DistortionHighGain final : public DistortionModel<DistortionHighGain>
{
public:
    static constexpr int numStages = 3;

    DistortionHighGain();

    void reset() override;
    juce::String getParameterText (int index, float value) const override;

    /** The small-signal corner of each stage for an "HP" position: (4.9 h³ + 0.1) × 1601 Hz. */
    static float stageCorner (float hp) noexcept;
    /** The rational clipper: slope 4 / 0.3 at zero, tends to ±1. */
    static float clipper (float z) noexcept
    {
        const float a = std::abs (z);
        return z * (a + 4.0f) / (a * (a + 4.0f) + 0.3f);
    }

    void startCall() noexcept;
    float processChannel (size_t channel, float x, float delayed) noexcept;

protected:
    void updateModelCoefficients() override;

private:
    struct Stage
    {
        float charge = 0.0f, previousInput = 0.0f;
    };

    struct Channel
    {
        std::array<Stage, numStages> stages;
        float toneState = 0.0f;
    };

    float runStage (Stage& s, float x) const noexcept;

    FirstOrderFilter tone;
    std::array<Channel, 2> channels;
    float samplePeriod = 1.0f / 44100.0f;
    float chargeGain = 0.0f, leakGain = 0.0f;
    float stageDrive = 0.25f, callFeedback = 0.0f, limiterGain = 0.5f;
};
