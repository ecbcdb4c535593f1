#pragma once

#include "core/RyxModulationSource.h"

/** A source whose value its owner sets, either at once (jumpTo) or by a linear ramp of 512
    samples (rampTo). Touched by the audio thread only. */
class RyxModulationSourceValue : public RyxModulationSource
{
public:
    static constexpr int defaultRampLength = 512;

    using RyxModulationSource::RyxModulationSource;

    void jumpTo (float v) noexcept
    {
        currentValue = targetValue = v;
        samplesRemaining = 0;
    }

    void rampTo (float v, int length = defaultRampLength) noexcept
    {
        if (targetValue == v && rampLength == length)
            return;
        targetValue = v;
        samplesRemaining = rampLength = length;
        increment = (v - currentValue) / (float) length;
    }

    void renderBlock (float* output, int startSample, int numSamples) override;

    float currentValue = 0.0f;
    float targetValue = 0.0f;
    float increment = 0.0f;
    int samplesRemaining = 0;
    int rampLength = 256;
};
