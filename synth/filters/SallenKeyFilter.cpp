/*
 * Sets up the four-stage loop filter: reset() clears the stages and the held input, and
 * updateCoefficients() precomputes g, the powers of G = g/(1+g) and F, so processSample() solves
 * the loop without any division.
 */
#include "synth/filters/SallenKeyFilter.h"

#include "synth/filters/FilterShaping.h"

SallenKeyFilter::SallenKeyFilter (int filterMode)
    : SynthFilterModel (nameForMode (filterMode, "Ober - LP", "Ober - HP", "Ober - BP"), "Other filters"),
      mode (filterMode)
{
}

void SallenKeyFilter::reset()
{
    previousInput = 0.0f;
    s1 = s2 = s3 = s4 = 0.0f;
    refreshCountdown = 0;
}

void SallenKeyFilter::updateCoefficients()
{
    g = FilterShaping::prewarpedGain (cutoff, sampleRate);
    // 0.88 keeps the loop below the self-oscillation gain of 4.
    k = FilterShaping::ladderFeedback (resonance) * 0.88f;
    twoG = 2.0f * g;
    G1 = 1.0f / (1.0f + g);
    G = g * G1;
    G2 = G * G;
    G3 = G * G2;
    G4 = G2 * G2;
    F = 1.0f / (1.0f + k * G4);
}
