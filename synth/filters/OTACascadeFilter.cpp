#include "synth/filters/OTACascadeFilter.h"

OTACascadeFilter::OTACascadeFilter() : SynthFilter ("Roly", "Other filters") {}

void OTACascadeFilter::reset()
{
    previousInput = 0.0f;
    z0 = z1 = z2 = z3 = 0.0f;
    resonanceAmount.reset (FilterShaping::resonanceGlideLength (sampleRate));
    refreshCountdown = 0;
}

void OTACascadeFilter::updateCoefficients()
{
    g = FilterShaping::prewarpedGain (cutoff, sampleRate);
    resonanceAmount.setTargetValue (FilterShaping::ladderFeedback (resonance) * 0.425f);
}

void OTACascadeFilter::process (float* io, const float* cutoffBlock, const float* resonanceBlock,
                                int numSamples)
{
    runBlock (io, cutoffBlock, resonanceBlock, numSamples, [this] (float x) { return processSample (x); });
}
