#pragma once

#include "fx/Effects.h"

#include <array>
#include <memory>

/** The ensemble model: ten voices, each a long plain delay (the pre-delay) feeding a short
    modulated delay line with feedback, swept by a triangle LFO of its own. Voices 0..4 take the
    left input, 5..9 the right. The first "Variations" spreads the LFO rates over up to a decade,
    the second the pre-delays over up to a decade and the voices towards the sides. A change of
    the pre-delays glides over one processing call from the old read positions to the new. */
class EffectDecaMod final : public Effects
{
public:
    static constexpr int numVoices = 10;
    static constexpr int preDelayLength = 524288;
    static constexpr int modLineLength = 4096;

    enum ParameterIndex
    {
        minDelayIndex = 0,
        amountIndex = 1,
        rateIndex = 2,
        feedbackIndex = 3,
        rateVariationIndex = 4,
        spreadVariationIndex = 5,
        preDelayIndex = 6,
        dryWetIndex = 7
    };

    EffectDecaMod();

    void reset() override;
    void processMono (float* data, int numSamples, const HostPosition* position) override;
    void processStereo (float* left, float* right, int numSamples, const HostPosition* position,
                        bool monoInput) override;
    void updateCoefficients() override;

    float getLfoRate (int voice) const noexcept { return lfoRate[(size_t) voice]; }
    float getPanRight (int voice) const noexcept { return panRight[(size_t) voice]; }
    int getPreDelayLength (int voice) const noexcept { return preLength[(size_t) voice]; }
    float getMinDelay() const noexcept { return minDelay; }
    float getMaxDelay() const noexcept { return maxDelay; }
    float getFeedback() const noexcept { return feedback; }

private:
    static constexpr int preMask = preDelayLength - 1;
    static constexpr int modMask = modLineLength - 1;

    /** At the start of a call when a value changed: the new pre-delay targets, then the
        coefficients. */
    void updateLengths() noexcept;
    /** The pre-delay output of voice k at sample i of an n-sample call. */
    float preDelayOutput (int k, int i, int n) const noexcept;
    /** The voice's tap, read before its line takes the new sample. */
    float runModLine (int k, float preDelayed, float tapDelay) noexcept;
    /** The tap delay of voice k at sample i, in samples. */
    float tapDelay (int k, int i, const std::array<float, numVoices>& increments) noexcept;
    void advancePositions() noexcept;
    void endCall (int numSamples, const std::array<float, numVoices>& increments) noexcept;
    std::array<float, numVoices> phaseIncrements() const noexcept;

    float* preLine (int k) noexcept { return preDelayLines.get() + (size_t) k * preDelayLength; }
    const float* preLine (int k) const noexcept { return preDelayLines.get() + (size_t) k * preDelayLength; }

    float dryGain = 0.0f, wetGain = 0.0f;
    std::array<float, numVoices> panRight{};
    std::unique_ptr<float[]> preDelayLines; // numVoices lines, allocated once
    int preWriteIndex = 0;
    std::array<int, numVoices> preReadIndex{}, preTargetIndex{}, preLength{};
    std::array<std::array<float, modLineLength>, numVoices> modLines{};
    int modWriteIndex = 0;
    float feedback = 0.0f, minDelay = 0.0f, maxDelay = 0.0f;
    std::array<float, numVoices> lfoRate{}, lfoPhase{};
    float smoothB0 = 0.0f, smoothB1 = 0.0f, smoothA1 = 0.0f;
    std::array<float, numVoices> smoothState{};
};
