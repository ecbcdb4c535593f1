/*
 * Holds the one-pole low-pass's coefficient setup, with G = g / (1 + g), and its reset of the
 * integrator state and refresh countdown.
 */
#include "synth/filters/TPTLP1Filter.h"

#include "synth/filters/FilterShaping.h"

TPTLP1Filter::TPTLP1Filter() : SynthFilterModel ("LP 6", "Topology Preserving Transform")
{
}

void TPTLP1Filter::reset()
{
    s = 0.0f;
    refreshCountdown = 0;
}

void TPTLP1Filter::updateCoefficients()
{
    const float g = FilterShaping::prewarpedGain (cutoff, sampleRate);
    G = g / (1.0f + g);
}
