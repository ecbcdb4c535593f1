#pragma once

#include "synth/filters/AllPassChain.h"
#include "synth/filters/SynthFilterModel.h"

/** One channel of the disperser: up to 80 identical first-order all-pass stages sharing one
    coefficient set by the break frequency, with feedback from the last stage's output to the
    chain's input set by the resonance. Stages above the count in use keep their state and carry
    on from it when the count grows. Audio thread, inside the disperser unit. */
class DisperserAPFilter final : public SynthFilterModel<DisperserAPFilter>
{
public:
    static constexpr int maxStages = 80;
    static constexpr int defaultStages = 40;

    DisperserAPFilter();

    void reset() override;
    void updateCoefficients() override;

    /** The stages in use, limited to 1 .. 80 (the unit keeps it within 6 .. 80). */
    void setNumStages (int stages) noexcept { numStages = juce::jlimit (1, maxStages, stages); }
    int getNumStages() const noexcept { return numStages; }
    float getCoefficient() const noexcept { return coefficient; }
    float getFeedback() const noexcept { return feedback; }

    inline float processSample (float x) noexcept
    {
        return chain.processSample (x, coefficient, feedback, numStages);
    }

private:
    AllPassChain<(std::size_t) maxStages> chain;
    float feedback = 0.0f;
    float coefficient = 0.0f;
    int numStages = defaultStages;
};
