#pragma once

#include "platform/VectorOps.h"

#include <algorithm>

/** A straight-line ramp of a fixed number of samples towards a target: the record that the
    effect chain, the master equaliser, the effect units, the synthesiser's pitch bend and the
    processor's block controls smooth their values with. Owned and advanced by one audio-thread
    object. */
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

    /** A changed target starts a ramp of rampLength steps from the current value (a jump when
        the length is below 1); an unchanged one changes nothing. */
    void setTarget (float v) noexcept
    {
        if (v != target)
            restart (v);
    }

    /** The same with the ramp length given each time: a changed value or a changed length
        restarts a ramp of exactly length steps from where the value stands. */
    void setTarget (float v, int length) noexcept
    {
        if (v == target && length == rampLength)
            return;

        rampLength = length;
        restart (v);
    }

    bool isRamping() const noexcept { return countdown > 0; }

    /** One step: the advanced value while a ramp runs, else the target. */
    float next() noexcept
    {
        if (countdown <= 0)
            return target;

        --countdown;
        current = countdown > 0 ? current + step : target; // lands on the target exactly
        return current;
    }

    /** Writes the next n values: the ramp (each value before its step), then the target. */
    void render (float* out, int n) noexcept
    {
        const int rampSamples = std::max (0, std::min (countdown, n));
        for (int i = 0; i < rampSamples; ++i)
        {
            out[i] = current;
            current += step;
        }
        countdown -= rampSamples;
        if (rampSamples > 0 && countdown == 0)
            current = target; // a finished ramp rests exactly on its target
        if (rampSamples < n)
            VectorOps::fill (out + rampSamples, target, n - rampSamples);
    }

    void restart (float v) noexcept
    {
        target = v;
        if (rampLength >= 1)
        {
            countdown = rampLength;
            step = (v - current) / (float) rampLength;
        }
        else
        {
            current = v;
            countdown = 0;
        }
    }

    float current = 0.0f;
    float target = 0.0f;
    float step = 0.0f;
    int countdown = 0;
    int rampLength = defaultRampLength;
};
