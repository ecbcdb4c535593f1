/*
 * reset() clears the states and snaps the resonance glide; updateCoefficients() sets the prewarped
 * gain and a resonance target of 0.66 × ladderFeedback.
 */
#include "synth/filters/MS20Filter.h"

MS20Filter::MS20Filter() : SynthFilterModel ("Corgy", "Other filters")
{
}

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
