#pragma once

#include "synth/filters/AllPassChain.h"
#include "synth/filters/SynthFilterModel.h"

/** "Allpass 6/20/40 Poles": a chain of first-order all-pass sections sharing one coefficient set
    by the cutoff, with feedback from the chain's end to its input set by the resonance. Only the
    chain's output is heard, so without feedback it changes nothing but the phase. Audio thread,
    through SynthFilterBank. */
class RYX1APFilter final : public SynthFilterModel<RYX1APFilter>
{
public:
    static constexpr int minSections = 6;
    static constexpr int maxSections = 40;

    /** poles is clamped to 6 .. 40 sections; the name keeps the number passed in. */
    explicit RYX1APFilter (int poles);

    void reset() override;
    void updateCoefficients() override;

    inline float processSample (float x) noexcept
    {
        return chain.processSample (x, a, feedback, numSections);
    }

    int getNumSections() const noexcept { return numSections; }

private:
    AllPassChain<(std::size_t) maxSections> chain;
    float feedback = 0.0f;
    float a = 0.0f;
    const int numSections;
};
