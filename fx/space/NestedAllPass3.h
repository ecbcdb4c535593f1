#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

/** Three all-passes nested in the manner of Gardner (inner in the loop of the middle, middle in
    the loop of the outer), the innermost read moved by whole samples: a modulation m in -1 .. 1
    shifts it by floor (modulationDepth m). With gains of 1 the whole is an all-pass. One of the
    plate reverb's tank structures; silent until enabled. prepare() allocates; process() runs on
    the audio thread. */
class NestedAllPass3
{
public:
    /** Three cleared lines of length samples (at least 1); coefficients as given, gains 1. The
        delays, the depth and the enabled flag keep their values. */
    void prepare (int length, float innerCoefficientToUse, float middleCoefficientToUse,
                  float outerCoefficientToUse);
    /** Zeros the three lines in place; everything else stays. Audio thread, no allocation. */
    void clear() noexcept;

    /** Delays limited to 0 .. length - 1, the depth to 0 .. length / 2. */
    void setDelays (int inner, int middle, int outer, int depth) noexcept;

    inline float process (float x, float modulation) noexcept
    {
        if (!isEnabled)
            return 0.0f;
        // The modulated read: innerDelay + k - 1 samples back. A NaN moves nothing.
        const float m = modulation > -1.0f ? (modulation < 1.0f ? modulation : 1.0f) : -1.0f;
        int p = (innerWrite - innerDelay - (int) std::floor ((float) modulationDepth * m)) % length;
        p = p < 0 ? p + length : p;
        const float ri = innerBuffer[(std::size_t) (p + 1 < length ? p + 1 : 0)];

        const float rc = outerBuffer[(std::size_t) back (outerWrite, outerDelay)];
        const float u1 = x + outerCoefficient * rc;
        const float rb = middleBuffer[(std::size_t) back (middleWrite, middleDelay)];
        const float u2 = u1 + middleCoefficient * rb;
        outerBuffer[(std::size_t) outerWrite] = middleGain * rb - middleCoefficient * u2;
        const float u3 = u2 + innerCoefficient * ri;
        middleBuffer[(std::size_t) middleWrite] = innerGain * ri - innerCoefficient * u3;
        innerBuffer[(std::size_t) innerWrite] = u3;

        innerWrite = innerWrite + 1 < length ? innerWrite + 1 : 0;
        middleWrite = middleWrite + 1 < length ? middleWrite + 1 : 0;
        outerWrite = outerWrite + 1 < length ? outerWrite + 1 : 0;
        return outerGain * rc - outerCoefficient * u1;
    }

    bool isEnabled = false;
    float innerCoefficient = 0.0f, middleCoefficient = 0.0f, outerCoefficient = 0.0f;
    float innerGain = 0.0f, middleGain = 0.0f, outerGain = 0.0f;

private:
    int back (int write, int delay) const noexcept
    {
        return write - delay < 0 ? write - delay + length : write - delay;
    }

    std::vector<float> innerBuffer, middleBuffer, outerBuffer;
    int length = 1;
    int innerWrite = 0, middleWrite = 0, outerWrite = 0;
    int innerDelay = 0, middleDelay = 0, outerDelay = 0;
    int modulationDepth = 0;
};
