/*
 * Sets one disperser channel's shared all-pass coefficient from the cutoff and its negative
 * feedback from the resonance; reset clears the stage chain.
 */
#include "fx/DisperserAPFilter.h"

#include "synth/filters/FilterShaping.h"

namespace
{
constexpr float maxFeedback = 0.9999f;
}

DisperserAPFilter::DisperserAPFilter()
    : SynthFilterModel ("Allpass " + juce::String (defaultStages) + " Poles", "RYX 1 original filters")
{
}

void DisperserAPFilter::reset()
{
    chain.reset();
    refreshCountdown = 0;
}

void DisperserAPFilter::updateCoefficients()
{
    const float x = FilterShaping::pi * cutoff / sampleRate;
    // At a cutoff of a quarter of the sample rate, x is about 0.785, giving a coefficient near
    // 0.12.
    coefficient = (1.0f - x) / (1.0f + x);
    // Resonance 0.25 .. 40 gives feedback of about -0.0056 .. -0.9999.
    feedback = -maxFeedback * FilterShaping::normalisedResonance (resonance);
}
