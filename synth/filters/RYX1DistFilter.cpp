#include "synth/filters/RYX1DistFilter.h"

#include "synth/filters/FilterShaping.h"

RYX1DistFilter::RYX1DistFilter() : SynthFilter ("LP + Distortion", "RYX 1 original filters") {}

void RYX1DistFilter::reset()
{
    low = 0.0f;
    smoother = 0.0f;
    dc = 0.0f;
    refreshCountdown = 0;
}

void RYX1DistFilter::updateCoefficients()
{
    g = FilterShaping::onePoleCoefficient (cutoff, sampleRate);
    smootherCoefficient = FilterShaping::smootherCoefficient (g);
    dcCoefficient = FilterShaping::onePoleCoefficient (10.0f, sampleRate);
    inputGain = 7.0f * FilterShaping::normalisedResonance (resonance) + 1.0f;
    outputCompensation = 8.0f / (inputGain + 7.0f);
}

void RYX1DistFilter::process (float* io, const float* cutoffBlock, const float* resonanceBlock,
                              int numSamples)
{
    runBlock (io, cutoffBlock, resonanceBlock, numSamples, [this] (float x) { return processSample (x); });
}
