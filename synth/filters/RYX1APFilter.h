#pragma once

#include "synth/filters/SynthFilterModel.h"

#include <array>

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
        float v = x + feedback * outputs[(size_t) (numSections - 1)];

        // Each section: y[n] = a·x[n] + a·y[n−1] − x[n−1].
        for (size_t s = 0; s < (size_t) numSections; ++s)
        {
            const float y = a * (v + outputs[s]) - inputs[s];
            outputs[s] = y;
            inputs[s] = v;
            v = y;
        }

        return v;
    }

    int getNumSections() const noexcept { return numSections; }

private:
    std::array<float, maxSections> inputs{};
    std::array<float, maxSections> outputs{};
    float feedback = 0.0f;
    float a = 0.0f;
    const int numSections;
};
