#pragma once

#include "fx/distortion/DistortionModel.h"
#include "fx/distortion/FirstOrderFilter.h"

/** Model 10, "Limiter" (no menu entry): a peak limiter. A filtered side chain feeds a peak detector
    with an attack/release follower, the gain pulls the driven level down to full scale, is
    smoothed, and a clip at ±1 catches what the follower lets through. The drive is both the input
    gain and the reciprocal of the threshold. One gain serves both channels. */
class DistortionLimiter final : public DistortionModel<DistortionLimiter>
{
public:
    DistortionLimiter();

    void reset() override;
    juce::String getParameterText (int index, float value) const override;
    juce::String getDecibelText (float value) const override;

    void startCall() noexcept;
    Frame processFrame (float left, float right, float delayedLeft, float delayedRight) noexcept;

private:
    void updateModelCoefficients() override;

    FirstOrderFilter gainSmoother, sideChain;
    float gainState = 0.0f, sideChainState = 0.0f;
    float peakLevel = 0.0f, levelFollower = 0.0f;
    float attackCoefficient = 0.0f, releaseCoefficient = 0.0f, peakDecayCoefficient = 0.0f;
    float threshold = 1.0f, inputGain = 1.0f, feedbackGain = 1.0f;
    float combFactor = 0.0f;
};
