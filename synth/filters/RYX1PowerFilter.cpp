/*
 * Sets the Vintage ladders' shared gain, feedback and output level from the controls, and clears
 * both ladders on reset.
 */
#include "synth/filters/RYX1PowerFilter.h"

RYX1PowerFilter::RYX1PowerFilter (int filterMode, int numPoles)
    : SynthFilterModel (juce::String (numPoles) + "-Pole Vintage" +
                            (filterMode == highPass ? " HP" : (filterMode == bandPass ? " BP" : "")),
                        "RYX 1 original filters"),
      mode (filterMode), poles (numPoles)
{
}

void RYX1PowerFilter::reset()
{
    ladderA = {};
    ladderB = {};
    refreshCountdown = 0;
}

void RYX1PowerFilter::updateCoefficients()
{
    using FilterShaping::pi;

    const float r = FilterShaping::normalisedResonance (resonance);
    // The resonance tunes the cutoff down by up to a quarter.
    const float fc = (cutoff * 0.5f) * (FilterShaping::twoPi / sampleRate) * 0.5f * (1.0f - 0.25f * r);
    const float tuning = ((1.873f * fc + 0.4955f) * fc - 0.649f) * fc + 0.9988f;
    g = 1.0f - std::exp (-pi * fc * tuning);
    k = r * (((-3.9364f * fc) + 1.8409f) * fc + 0.9968f);
    // The output gain rises with the resonance, from 1 toward 2.
    outputGain = 1.0f + r;
}
