/*
 * Sets the Allpass chain's shared coefficient and its resonance feedback from the controls.
 */
#include "synth/filters/RYX1APFilter.h"

#include "synth/filters/FilterShaping.h"

RYX1APFilter::RYX1APFilter (int poles)
    : SynthFilterModel ("Allpass " + juce::String (poles) + " Poles", "RYX 1 original filters"),
      numSections (std::max (std::min (poles, maxSections), minSections))
{
}

void RYX1APFilter::reset()
{
    chain.reset();
    refreshCountdown = 0;
}

void RYX1APFilter::updateCoefficients()
{
    const float w = cutoff * FilterShaping::pi / sampleRate;
    a = (1.0f - w) / (w + 1.0f);
    // The negative sign means the chain's end is fed back inverted.
    feedback = FilterShaping::normalisedResonance (resonance) * -0.9999f;
}
