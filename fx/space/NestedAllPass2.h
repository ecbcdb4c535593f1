#pragma once

#include <cstddef>
#include <vector>

/** Two all-passes nested in the manner of Gardner: the inner one sits in the loop of the outer
    one, whose line stores the inner one's output. With gains of 1 the whole is an all-pass. One
    of the plate reverb's tank structures; silent until enabled. prepare() allocates; process()
    runs on the audio thread. */
class NestedAllPass2
{
public:
    /** Two cleared lines of length samples (at least 1); coefficients as given, gains 1. The
        delays and the enabled flag keep their values. */
    void prepare (int length, float innerCoefficientToUse, float outerCoefficientToUse);
    /** Zeros both lines in place; everything else stays. Audio thread, no allocation. */
    void clear() noexcept;

    /** Delays limited to 0 .. length - 1; a delay of 0 reads a whole line back. */
    void setDelays (int inner, int outer) noexcept;

    inline float process (float x) noexcept
    {
        if (!isEnabled)
            return 0.0f;
        const float ro = outerBuffer[(std::size_t) back (outerWrite, outerDelay)];
        const float u = x + outerCoefficient * ro;
        const float ri = innerBuffer[(std::size_t) back (innerWrite, innerDelay)];
        const float v = u + innerCoefficient * ri;
        outerBuffer[(std::size_t) outerWrite] = innerGain * ri - innerCoefficient * v;
        innerBuffer[(std::size_t) innerWrite] = v;
        outerWrite = outerWrite + 1 < length ? outerWrite + 1 : 0;
        innerWrite = innerWrite + 1 < length ? innerWrite + 1 : 0;
        return outerGain * ro - outerCoefficient * u;
    }

    bool isEnabled = false;
    float innerCoefficient = 0.0f, outerCoefficient = 0.0f;
    float innerGain = 0.0f, outerGain = 0.0f;

private:
    int back (int write, int delay) const noexcept
    {
        return write - delay < 0 ? write - delay + length : write - delay;
    }

    std::vector<float> innerBuffer, outerBuffer;
    int length = 1;
    int innerWrite = 0, outerWrite = 0;
    int innerDelay = 0, outerDelay = 0;
};
