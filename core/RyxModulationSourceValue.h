#pragma once

#include "core/ParameterSmoother.h"
#include "core/RyxModulationSource.h"

/** A source whose value its owner sets, either at once (jumpTo) or by a linear ramp of 512
    samples (rampTo). Touched by the audio thread only. */
class RyxModulationSourceValue : public RyxModulationSource
{
public:
    static constexpr int defaultRampLength = 512;

    using RyxModulationSource::RyxModulationSource;

    void jumpTo (float v) noexcept { ramp.reset (v); }

    /** Skipped when v is already the target of a ramp of this length. */
    void rampTo (float v, int length = defaultRampLength) noexcept { ramp.setTarget (v, length); }

    void renderBlock (float* output, int startSample, int numSamples) override
    {
        ramp.render (output + startSample, numSamples);
    }

    ParameterSmoother ramp;
};
