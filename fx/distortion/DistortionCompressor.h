#pragma once

#include "fx/distortion/DistortionModel.h"
#include "fx/distortion/FirstOrderFilter.h"

/** Model 9, "Compression" (no menu entry): a feed-forward compressor on squared levels with attack
    and release, a smoothed gain and makeup. The drive sets the threshold (-40 dB at 0 dB of drive,
    0 dB at 40 dB) and through it the makeup; it does not scale the signal. One gain serves both
    channels; it is handed, sample by sample, to the level meter when one is attached. */
class DistortionCompressor final : public DistortionModel<DistortionCompressor>
{
public:
    DistortionCompressor();

    void reset() override;
    juce::String getParameterText (int index, float value) const override;
    juce::String getDecibelText (float value) const override;

    float getMakeupGain() const noexcept { return makeupGain; }

    void startCall() noexcept;
    float wetScale() const noexcept { return makeupGain; }
    Frame processFrame (float left, float right, float delayedLeft, float delayedRight) noexcept;

private:
    void updateModelCoefficients() override;

    FirstOrderFilter gainSmoother;
    float gainState = 0.0f;
    float levelPower = 0.0f, levelFollower = 0.0f;
    float attackCoefficient = 0.0f, releaseCoefficient = 0.0f, detectorCoefficient = 0.0f;
    float threshold = 1.0f, inverseThreshold = 1.0f, slope = 1.0f, makeupGain = 1.0f;
    float combFactor = 0.0f;
};
