#pragma once

#include <array>
#include <cstddef>

/** A chain of identical first-order all-pass stages sharing one coefficient a, with feedback
    from the last stage in use to the chain's input. Each stage: y[n] = a·x[n] + a·y[n−1] − x[n−1],
    H(z) = (a − z^−1) / (1 − a·z^−1). Stages beyond the count in use keep their state. Shared by
    the "Allpass" filter types and the disperser effect; audio thread only. */
template <std::size_t MaxStages>
class AllPassChain
{
public:
    static constexpr int maxStages = (int) MaxStages;

    void reset() noexcept
    {
        inputs.fill (0.0f);
        outputs.fill (0.0f);
    }

    /** numStages must lie in 1 .. MaxStages. */
    inline float processSample (float x, float a, float feedback, int numStages) noexcept
    {
        float v = x + feedback * outputs[(std::size_t) numStages - 1];
        for (std::size_t k = 0; k < (std::size_t) numStages; ++k)
        {
            const float y = a * (v + outputs[k]) - inputs[k];
            inputs[k] = v;
            outputs[k] = y;
            v = y;
        }
        return v;
    }

private:
    std::array<float, MaxStages> inputs{};
    std::array<float, MaxStages> outputs{};
};
