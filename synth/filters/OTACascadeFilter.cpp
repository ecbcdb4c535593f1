/*
 * Sets up the Roly cascade: reset clears the stages and restarts the resonance glide, and
 * updateCoefficients sets the stage gain and the glide's new target.
 */
#include "synth/filters/OTACascadeFilter.h"

OTACascadeFilter::OTACascadeFilter() : SynthFilterModel ("Roly", "Other filters")
{
}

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
