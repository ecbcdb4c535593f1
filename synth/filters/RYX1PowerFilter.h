#pragma once

#include "synth/filters/FilterShaping.h"
#include "synth/filters/SynthFilterModel.h"

/** "2-Pole Vintage" and "4-Pole Vintage" families: two four-stage one-pole ladders in series,
    each with a saturator at its input and resonance feedback from its fourth stage, stepped
    twice per input sample. The mode and pole count pick the stage taps (low-pass, high-pass,
    band-pass from the first ladder alone). Audio thread, through SynthFilterBank. */
class RYX1PowerFilter final : public SynthFilterModel<RYX1PowerFilter>
{
public:
    /** poles: 2 takes the 2-pole taps, any other value the 4-pole taps. */
    RYX1PowerFilter (int mode, int poles);

    void reset() override;
    void updateCoefficients() override;

    inline float processSample (float x) noexcept
    {
        const float out = stepPair (x) * outputGain;
        stepPair (x); // the second half-sample step is not heard
        return out;
    }

private:
    struct Ladder
    {
        float s1 = 0.0f, s2 = 0.0f, s3 = 0.0f, s4 = 0.0f;
        float previousS4 = 0.0f;

        /** One step; returns the saturator's output. */
        inline float step (float x, float gain, float feedback) noexcept
        {
            const float s = FilterShaping::rationalTanh (x - feedback * (s4 + previousS4));
            previousS4 = s4;
            s1 += gain * (s - s1);
            s2 += gain * (s1 - s2);
            s3 += gain * (s2 - s3);
            s4 += gain * (s3 - s4);
            return s;
        }
    };

    inline float tap (const Ladder& ladder, float saturated) const noexcept
    {
        const bool twoPole = poles == 2;

        if (mode == lowPass)
            return twoPole ? ladder.s1 : ladder.s2;

        if (mode == highPass)
            return saturated - (twoPole ? ladder.s1 : ladder.s2);

        return twoPole ? ladder.s1 - ladder.s2 : ladder.s2 - 2.0f * ladder.s3 + ladder.s4;
    }

    inline float stepPair (float x) noexcept
    {
        const float a = tap (ladderA, ladderA.step (x, g, k));

        if (mode != lowPass && mode != highPass)
            return a; // band-pass: ladder B stays idle

        return tap (ladderB, ladderB.step (a, g, k));
    }

    const int mode;
    const int poles;
    Ladder ladderA, ladderB;
    float g = 0.0f;
    float k = 0.0f;
    float outputGain = 0.0f;
};
