#include "synth/filters/RYX1LP4Filter.h"

#include "synth/filters/FilterShaping.h"

namespace
{
// This model's one-pole corners use 6.283 for 2π.
float cornerCoefficient (float frequency, float sampleRate)
{
    return 1.0f - std::exp (-6.283f * frequency / sampleRate);
}
} // namespace

RYX1LP4Filter::RYX1LP4Filter() : SynthFilterModel ("4-Pole", "RYX 1 original filters")
{
}

void RYX1LP4Filter::reset()
{
    stage1 = stage2 = stage3 = stage4 = 0.0f;
    feedbackLow = 0.0f;
    outputDc = 0.0f;
    refreshCountdown = 0;
}

void RYX1LP4Filter::updateCoefficients()
{
    using FilterShaping::twoPi;

    const float r = FilterShaping::normalisedResonance (resonance);
    feedbackCoefficient = cornerCoefficient (145.0f, sampleRate);
    dcCoefficient = cornerCoefficient (20.0f, sampleRate);

    // Shaped so that full resonance gives 1; below r = 0.02 it stays put.
    const float shaped = (1.0f - std::exp (-3.0f * std::max (r, 0.02f))) / 0.95021296f;

    const float c = ((twoPi / sampleRate) * cutoff / 1.4142135f) / twoPi;
    g = (6.192219f * c + 0.00045522346f) / (1.0f + 12.358354f * c + 4.4156346f * c * c);

    // Loop gain that rises with the cutoff to make up for the stages' loss there; about 17 low down.
    const float p =
        (((((c + 7198.6997f) * c - 5837.7915f) * c - 476.47308f) * c + 614.9561f) * c + 213.87126f) * c +
        16.998793f;

    k = shaped * p;
    outputCompensation = (1.0f + shaped) * (1.0f + shaped * (p * 0.05882353f - 1.0f));
}
