#pragma once

/** A straight-line ramp of a fixed number of samples towards a target: the record that the
    effect chain, the master equaliser and the effect units smooth their values with. Owned and
    advanced by one audio-thread object. */
struct ParameterSmoother
{
    static constexpr int defaultRampLength = 256;

    /** Rests on v: no ramp running. */
    void reset (float v) noexcept
    {
        current = target = v;
        step = 0.0f;
        countdown = 0;
    }

    float current = 0.0f;
    float target = 0.0f;
    float step = 0.0f;
    int countdown = 0;
    int rampLength = defaultRampLength;
};
