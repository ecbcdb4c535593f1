#pragma once

#include "fx/Effects.h"

#include <array>

/** The phaser model: per channel a serial chain of 2 to 18 first-order all-pass stages inside a
    feedback loop. A triangle LFO sweeps their break frequencies together on a logarithmic scale,
    the right channel's sweep offset by a settable phase; the coefficients are recomputed every
    eighth sample. */
class EffectStdPhaser18 final : public Effects
{
public:
    static constexpr int maxStages = 18;

    enum ParameterIndex
    {
        amountIndex = 0,
        rateIndex = 1,
        feedbackIndex = 2,
        dryWetIndex = 3,
        numStagesIndex = 4,
        minFreqIndex = 5,
        maxFreqIndex = 6,
        phaseIndex = 7
    };

    EffectStdPhaser18();

    void reset() override;
    void processMono (float* data, int numSamples, const HostPosition* position) override;
    void processStereo (float* left, float* right, int numSamples, const HostPosition* position,
                        bool monoInput) override;
    void updateCoefficients() override;

    float getFeedbackGain() const noexcept { return feedbackGain; }
    float getLfoRate() const noexcept { return lfoRate; }
    float getSweepDepth() const noexcept { return sweepDepth; }
    float getStereoOffset() const noexcept { return stereoOffset; }
    float getLfoPhase() const noexcept { return lfoPhase; }
    /** The state of stage k of a channel, for tests of the unused stages. */
    float getStageState (int channel, int k) const noexcept
    {
        return chains[(size_t) channel].state[(size_t) k];
    }

private:
    struct Chain
    {
        std::array<float, maxStages> a1{}, b0{}, b1{}, state{};

        /** Recomputes the stage coefficients for the sweep multiplier m. */
        void design (float m, int numStages, float fMin, float fMax, float rate) noexcept;
        /** One sample through the first numStages stages. */
        float run (float x, int numStages) noexcept
        {
            for (int k = 0; k < numStages; ++k)
            {
                const auto s = (size_t) k;
                const float y = b0[s] * x + state[s];
                state[s] = b1[s] * x - a1[s] * y;
                x = y;
            }
            return x;
        }
        void clearFrom (int firstStage) noexcept;
    };

    struct BlockSettings
    {
        int numStages;
        float fMin, fMax, increment;
    };

    BlockSettings beginBlock() const noexcept;
    /** The sweep multiplier at an LFO phase. */
    float sweepAt (float phase) const noexcept;
    void endBlock (int numSamples, const BlockSettings& settings) noexcept;

    float dryGain = 0.0f, wetGain = 0.0f, feedbackGain = 0.0f, sweepDepth = 0.0f, lfoRate = 0.0f;
    float stereoOffset = 0.0f, lfoPhase = 0.0f;
    std::array<Chain, 2> chains;
    std::array<float, 2> lastOutput{};
    int updateCounter = 0;
};
