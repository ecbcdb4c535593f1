#include "synth/filters/RYX1DriveFilter.h"

#include "synth/filters/FilterShaping.h"

RYX1DriveFilter::RYX1DriveFilter() : SynthFilter ("LP + Drive", "RYX 1 original filters") {}

void RYX1DriveFilter::reset()
{
    low = 0.0f;
    smoother = 0.0f;
    refreshCountdown = 0;
}

void RYX1DriveFilter::updateCoefficients()
{
    g = FilterShaping::onePoleCoefficient (cutoff, sampleRate);
    smootherCoefficient = FilterShaping::smootherCoefficient (g);
    drive = 2.0f * FilterShaping::normalisedResonance (resonance) + 0.01f;
}

void RYX1DriveFilter::process (float* io, const float* cutoffBlock, const float* resonanceBlock,
                               int numSamples)
{
    runBlock (io, cutoffBlock, resonanceBlock, numSamples, [this] (float x) { return processSample (x); });
}
