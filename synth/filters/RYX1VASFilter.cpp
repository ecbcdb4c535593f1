/*
 * Sets the 2-Pole state-variable filter's tuning, damping and input level, and clears its two
 * integrators on reset.
 */
#include "synth/filters/RYX1VASFilter.h"

#include "synth/filters/FilterShaping.h"

// Any mode other than low-pass, high-pass or band-pass is named Notch, and the saturated flag adds
// a suffix, as in "2-Pole BP + saturated".
RYX1VASFilter::RYX1VASFilter (int filterMode, bool saturatedBand)
    : SynthFilterModel ((filterMode == lowPass    ? juce::String ("2-Pole")
                         : filterMode == highPass ? juce::String ("2-Pole HP")
                         : filterMode == bandPass ? juce::String ("2-Pole BP")
                                                  : juce::String ("2-Pole Notch")) +
                            (saturatedBand ? " + saturated" : ""),
                        "RYX 1 original filters"),
      mode (filterMode), saturated (saturatedBand)
{
}

void RYX1VASFilter::reset()
{
    low = 0.0f;
    band = 0.0f;
    refreshCountdown = 0;
}

void RYX1VASFilter::updateCoefficients()
{
    const float r = FilterShaping::normalisedResonance (resonance);
    // f = sin(π·cutoff/sampleRate) tunes the integrators to the cutoff.
    f = std::sin (FilterShaping::pi * cutoff / sampleRate);
    // The damping falls from 1 at r = 0 to 0.03 at r = 1.
    q = 1.0f - 0.97f * r;
    // The input is scaled by √q, so q = 0.25 gives an input gain of 0.5.
    inputGain = std::sqrt (q);
}
