#pragma once

#include "fx/distortion/DistortionModel.h"
#include "fx/distortion/FirstOrderFilter.h"

#include <cmath>

/** Model 3, "Bit Crusher": hard-limits the driven signal, reduces it to 16 down to 2 bits with a
    hold that lengthens as the bits drop, bends it through a soft curve, holds it again for 1 to
    200 samples ("Rate", a sample-rate reduction without filtering) and ends in the tone filter. */
class DistortionBitCrusher final : public DistortionModel<DistortionBitCrusher>
{
public:
    static constexpr int numDepths = 15;
    static constexpr int maxRatePeriod = 200;

    DistortionBitCrusher();

    void reset() override;
    juce::String getParameterText (int index, float value) const override;

    int getDepthIndex() const noexcept { return depthIndex; }
    int getRatePeriod() const noexcept { return ratePeriod; }

    /** s (v) = v (k + 1) / (k |v| + 1): maps -1 .. 1 onto itself with slope k + 1 at zero. */
    static float softCurve (float v) noexcept
    {
        return v * (softKnee + 1.0f) / (softKnee * std::abs (v) + 1.0f);
    }

    void startCall() noexcept;
    Frame processFrame (float left, float right, float delayedLeft, float delayedRight) noexcept;

protected:
    void updateModelCoefficients() override;

private:
    static constexpr float softKnee = 0.49382716f; // 40 / 81

    float quantise (float u) const noexcept;

    FirstOrderFilter tone;
    float toneState[2] = {};
    float heldSample[2] = {}, rateHeld[2] = {};
    int depthHoldCounter = 0, rateCounter = 0;
    int depthIndex = 0, ratePeriod = 1;
    int mask = -1;
    float callDrive = 1.0f, combFactor = 0.0f;
};
