/*
 * Sets the Comb's delay, damping and feedback from the cutoff and resonance, and clears the line
 * on reset.
 */
#include "synth/filters/RYX1CombFilter.h"

#include "synth/filters/FilterShaping.h"

RYX1CombFilter::RYX1CombFilter() : SynthFilterModel ("Comb", "RYX 1 original filters")
{
}

void RYX1CombFilter::reset()
{
    line.fill (0.0f);
    writePosition = 0;
    dampingState = 0.0;
    refreshCountdown = 0;
}

void RYX1CombFilter::updateCoefficients()
{
    const float r = FilterShaping::normalisedResonance (resonance);
    const float base = std::max (cutoff * 0.5f, 25.0f);
    // The delay equals 4·sampleRate/cutoff. At 48 kHz with a 1000 Hz cutoff, base = 500 and the
    // delay is 192 samples, which puts the teeth at multiples of 250 Hz.
    delay = 1.0 / ((double) (base * (1.0f / sampleRate)) * 0.5);

    const float dampingFrequency = std::min (8.0f * base, 20000.0f);
    dampingCoefficient =
        (double) (1.0f - std::exp ((1.0f / sampleRate) * dampingFrequency * -FilterShaping::twoPi));
    feedback = (r * 0.5f) * 0.999999f;
}
