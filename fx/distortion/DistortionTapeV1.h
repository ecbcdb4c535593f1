#pragma once

#include "fx/distortion/DistortionModel.h"

#include <array>

/** Model 7, "Tape saturation": an emphasis shelf before an arctangent saturation and its mirror
    after it, optional pink hiss added in front of the saturation, a low-pass whose corner falls as
    the level rises, and a makeup gain that takes back half the drive in decibels. One level
    detector, corner and hiss value serve both channels. */
class DistortionTapeV1 final : public DistortionModel<DistortionTapeV1>
{
public:
    DistortionTapeV1();

    void reset() override;
    juce::String getParameterText (int index, float value) const override;

    /** The level low-pass corner for a detected level (linear) and an "LP" position. */
    static float levelCorner (float level, float lp) noexcept
    {
        return cornerFor (level, cornerExponentFor (lp));
    }
    float getLevelCorner() const noexcept { return corner; }
    float getHissGain() const noexcept { return hissGain; }
    /** A normal deviate from two uniform values in [0, 1), finite for every pair. */
    static float gaussian (float uniform1, float uniform2) noexcept;

    void startCall() noexcept;
    Frame processFrame (float left, float right, float delayedLeft, float delayedRight) noexcept;

private:
    /** A biquad in transposed direct form II with a state pair per channel. */
    struct Biquad
    {
        float a1 = 0.0f, a2 = 0.0f, b0 = 0.0f, b1 = 0.0f, b2 = 0.0f;
        std::array<std::array<float, 2>, 2> state{};

        /** A low shelf of gain v² below f and 1 at high frequencies; c = 1 / tan (pi f / rate). */
        void setShelf (double v, double c) noexcept;
        float process (size_t channel, float x) noexcept
        {
            auto& s = state[channel];
            const float y = b0 * x + s[0];
            s[0] = b1 * x + s[1] - a1 * y;
            s[1] = b2 * x - a2 * y;
            return y;
        }
    };

    static float cornerExponentFor (float lp) noexcept;
    static float cornerFor (float level, float exponent) noexcept;

    void updateModelCoefficients() override;
    float nextNoise() noexcept;

    Biquad emphasis, deEmphasis;
    std::array<float, 2> lowPassState{};
    float levelPower = 0.0f, levelFollower = 0.0f;
    float attackCoefficient = 0.0f, releaseCoefficient = 0.0f, powerCoefficient = 0.0f;
    float hissGain = 0.0f;
    std::array<float, 3> pinkState{};
    juce::Random noiseRandom;

    float callDrive = 1.0f, makeup = 1.0f, combGain = 0.0f, cornerExponent = 0.0f;
    float corner = 20000.0f, maxCorner = 20000.0f, radiansPerHz = 0.0f;
};
