#pragma once

#include "fx/Effects.h"

#include <array>

/** The chorus model. Each channel runs a 4096-sample delay line whose read position a triangle
    LFO sweeps between the shortest and the longest delay; the two LFOs share one rate and run
    half a cycle apart. The swept delay passes a 40 Hz one-pole low-pass, the fractional tap is
    read through a first-order all-pass interpolator (a linear one for the feedback, which keeps the
    loop stable however fast the delay moves) and fed back, subtracted, into its own line,
    and a high-passed copy of each tap is subtracted from the opposite channel's output. */
class EffectDimensionMod final : public Effects
{
public:
    static constexpr int lineLength = 4096;

    enum ParameterIndex
    {
        minDelayIndex = 0,
        maxDelayIndex = 1,
        rateIndex = 2,
        feedbackIndex = 3,
        cutoffIndex = 4,
        dryWetIndex = 5,
        hpfOutIndex = 6
    };

    EffectDimensionMod();

    void reset() override;
    void processMono (float* data, int numSamples, const HostPosition* position) override;
    void processStereo (float* left, float* right, int numSamples, const HostPosition* position,
                        bool monoInput) override;
    void updateCoefficients() override;

    // What the coefficient update derived, for tests.
    float getFeedback() const noexcept { return feedback; }
    float getDryGain() const noexcept { return dryGain; }
    float getWetGain() const noexcept { return wetGain; }
    float getHighPassGain() const noexcept { return highPassGain; }
    float getLfoRate() const noexcept { return lfoRate; }
    float getMinDelay() const noexcept { return minDelay; }
    float getMaxDelay() const noexcept { return maxDelay; }

private:
    static constexpr int mask = lineLength - 1;

    /** The phase increment per sample of this call. */
    float phaseIncrement() const noexcept;
    /** The LFO's target delay of channel c, advance radians into the call, in samples. */
    float lfoDelay (int c, float advance) noexcept;
    /** The target through the 40 Hz one-pole: the tap delay. */
    float smoothDelay (int c, float target) noexcept;
    struct Tap
    {
        float heard, fedBack;
    };
    Tap readTap (int c, float delay) noexcept;
    float highPass (int c, float tap) noexcept;
    void flushStates() noexcept;

    std::array<std::array<float, lineLength>, 2> delayLines{};
    int writeIndex = 0;
    float feedback = 0.0f, dryGain = 0.0f, wetGain = 0.0f, highPassGain = 0.0f;
    float lfoRate = 0.0f, minDelay = 0.0f, maxDelay = 0.0f;
    std::array<float, 2> lfoPhase{};
    float smoothB0 = 0.0f, smoothB1 = 0.0f, smoothA1 = 0.0f;
    std::array<float, 2> smoothState{}, tapState{};
    float highPassB0 = 0.0f, highPassB1 = 0.0f, highPassA1 = 0.0f;
    std::array<float, 2> highPassState{};
};
