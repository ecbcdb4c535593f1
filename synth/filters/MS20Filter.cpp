#include "synth/filters/MS20Filter.h"

MS20Filter::MS20Filter() : SynthFilter ("Corgy", "Other filters") {}

void MS20Filter::reset()
{
    previousInput = 0.0f;
    z1 = z2 = 0.0f;
    resonanceAmount.reset (FilterShaping::resonanceGlideLength (sampleRate));
    refreshCountdown = 0;
}

void MS20Filter::updateCoefficients()
{
    g = FilterShaping::prewarpedGain (cutoff, sampleRate);
    resonanceAmount.setTargetValue (FilterShaping::ladderFeedback (resonance) * 0.66f);
}

void MS20Filter::process (float* io, const float* cutoffBlock, const float* resonanceBlock, int numSamples)
{
    runBlock (io, cutoffBlock, resonanceBlock, numSamples, [this] (float x) { return processSample (x); });
}
