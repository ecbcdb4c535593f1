#pragma once

#include "fx/distortion/DistortionModel.h"
#include "fx/distortion/FirstOrderFilter.h"

#include <array>

/** Model 1, "Complex waveshaper": shapes the analytic signal. Two all-pass chains 90 degrees apart
    give a real and an imaginary part; the arctangent squashes their magnitude (the envelope) and
    the output rebuilds the waveform from it with the phase kept, blended towards the bare
    squashed envelope by "Complex". Input high-pass in front, tone filter behind. */
class DistortionComplex final : public DistortionModel<DistortionComplex>
{
public:
    static constexpr int sectionsPerChain = 4;

    DistortionComplex();

    void reset() override;
    juce::String getParameterText (int index, float value) const override;

    void startCall() noexcept;
    float processChannel (size_t channel, float x, float delayed) noexcept;
    void endCall (int numSamples) noexcept;

protected:
    void updateModelCoefficients() override;

private:
    /** y[n] = a (x[n] + y[n-2]) - x[n-2] */
    struct AllPassSection
    {
        float a = 0.0f, s1 = 0.0f, s2 = 0.0f;

        float process (float x) noexcept
        {
            const float y = a * x + s1;
            s1 = s2;
            s2 = a * y - x;
            return y;
        }
    };

    using Chain = std::array<AllPassSection, sectionsPerChain>;

    struct Channel
    {
        float highPassState = 0.0f, toneState = 0.0f, previousInput = 0.0f;
        Chain chainA, chainB;
    };

    static float runChain (Chain& chain, float x) noexcept
    {
        for (auto& section : chain)
            x = section.process (x);
        return x;
    }

    FirstOrderFilter highPass, tone;
    std::array<Channel, 2> channels;
    float callDrive = 1.0f, callFeedback = 0.0f, complexity = 0.0f;
};
