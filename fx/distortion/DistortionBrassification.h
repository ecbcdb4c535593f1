#pragma once

#include "fx/distortion/DistortionModel.h"
#include "fx/distortion/FirstOrderFilter.h"

#include <array>

/** Model 8, "Brassification": distortion by signal-dependent delay. The signal's instantaneous
    level, through tanh and a power curve, sets a short delay (1 to 1023 samples) through which
    the same signal is read with linear interpolation, so loud parts of each waveform lag more
    than quiet ones and the waveform steepens. The tone filter sits in front; both channels move
    with one delay. */
class DistortionBrassification final : public DistortionModel<DistortionBrassification>
{
public:
    static constexpr int lineLength = 1024;
    static constexpr int lineMask = lineLength - 1;

    DistortionBrassification();

    void reset() override;
    juce::String getParameterText (int, float value) const override { return percentText (value); }

    void startCall() noexcept;
    Frame processFrame (float left, float right, float delayedLeft, float delayedRight) noexcept;

private:
    void updateModelCoefficients() override;

    FirstOrderFilter tone;
    std::array<float, 2> toneState{};
    std::array<std::array<float, lineLength>, 2> modulationLine{};
    int modulationWriteIndex = 0;
    float inputGain = 0.25f, callFeedback = 0.0f, depth = 0.0f, curveExponent = 1.0f;
};
