#pragma once

#include "synth/filters/SynthFilterModel.h"

#include <array>
#include <cmath>

/** "Comb": the input plus its copy from a delay line read at a fractional position; the line is
    fed with the input plus a damped, clipped share of the delayed signal. The cutoff sets the
    delay (teeth at multiples of a quarter of the cutoff) and the damping, the resonance the
    feedback. The line lives inside the object, so the bank's instances need no allocation of
    their own. Audio thread, through SynthFilterBank. */
class RYX1CombFilter final : public SynthFilterModel<RYX1CombFilter>
{
public:
    /** Long enough for the longest delay (the lowest cutoff) at 192 kHz: 0.08 s of samples. */
    static constexpr int lineLength = 16384;

    RYX1CombFilter();

    void reset() override;
    void updateCoefficients() override;

    inline float processSample (float x) noexcept
    {
        // Delays beyond the line (only above 204.8 kHz at the lowest cutoffs) wrap around it.
        const float pos = (float) writePosition - (float) delay;
        const float whole = std::floor (pos);
        const int i = (int) whole;
        const float frac = pos - whole;
        const float d = line[(size_t) (i & mask)] * (1.0f - frac) + line[(size_t) ((i + 1) & mask)] * frac;

        dampingState += dampingCoefficient * ((double) d - dampingState);
        const float v = x + feedback * (float) dampingState;
        line[(size_t) writePosition] = v < -lineLimit ? -lineLimit : std::min (v, lineLimit);
        writePosition = (writePosition + 1) & mask;
        return x + d;
    }

    double getDelay() const noexcept { return delay; }

private:
    static constexpr int mask = lineLength - 1;
    static constexpr float lineLimit = 2.0f;

    std::array<float, lineLength> line{};
    int writePosition = 0;
    double dampingState = 0.0;
    float feedback = 0.0f;
    double delay = 0.0; // samples
    double dampingCoefficient = 0.0;
};
