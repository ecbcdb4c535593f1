#include "synth/filters/TPTLP2Filter.h"

TPTLP2Filter::TPTLP2Filter (int filterMode, bool saturatedStates)
    : SynthFilterModel (makeName (filterMode, saturatedStates), "Topology Preserving Transform"),
      mode (filterMode), saturated (saturatedStates)
{
}

juce::String TPTLP2Filter::makeName (int filterMode, bool saturatedStates)
{
    const auto base = nameForMode (filterMode, "LP 12", "HP 12", "BP 12");
    return saturatedStates ? base + "T" : base;
}

void TPTLP2Filter::reset()
{
    s1 = 0.0f;
    s2 = 0.0f;
    refreshCountdown = 0;
}

void TPTLP2Filter::updateCoefficients()
{
    g = FilterShaping::prewarpedGain (cutoff, sampleRate);
    k = 1.0f / resonance;
    h = FilterShaping::svfInputGain (g, k);
}
