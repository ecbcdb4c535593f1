/*
 * Holds what every model shares. setParameters limits the six controls and raises
 * coefficientsDirty only when one of them changed, while setSampleRate and setMix raise it every
 * time. refreshCoefficientsIfDirty then runs updateCombCoefficients before the model's own update;
 * it derives the 20 Hz delay glide, the comb's target delay from the resonance, and the dry and
 * wet gains. The rest turns normalised control positions into display text.
 */
#include "fx/distortion/Distortion.h"

#include "fx/FxUnitHelpers.h"

#include <cmath>

namespace
{
constexpr float maxDrive = 10000.0f;
// log10 (1500): the resonance spans 10 Hz .. 15 kHz on a log scale.
constexpr double resonanceDecades = 3.1760912590556813;
constexpr double delayGlideHz = 20.0;

/** 0 .. 1; NaN gives 0. */
float unitRange (float v) noexcept
{
    return v >= 0.0f ? (v <= 1.0f ? v : 1.0f) : 0.0f;
}
} // namespace

Distortion::Distortion (const char* modelName, const char* modelCategory, const char* modelShortName,
                        std::array<ParameterSpec, numParameters> specs)
    : name (modelName), category (modelCategory), shortName (modelShortName)
{
    for (size_t n = 0; n < specs.size(); ++n)
    {
        parameterNames[n] = specs[n].name;
        parameterChoices[n] = specs[n].choices;
        parameters[n] = specs[n].defaultValue;
    }
    // The first call computes every coefficient, whatever the owner writes first.
    coefficientsDirty = true;
}

void Distortion::setParameters (float newDrive, float newFeedback, float newResonance, float p1, float p2,
                                float p3) noexcept
{
    // A NaN or negative drive gives 0, and anything above 10000, infinity included, gives 10000.
    // Each value must sit at the same position as its atomic in controls.
    const float values[] = {newDrive >= 0.0f ? juce::jmin (newDrive, maxDrive) : 0.0f,
                            unitRange (newFeedback),
                            unitRange (newResonance),
                            unitRange (p1),
                            unitRange (p2),
                            unitRange (p3)};
    std::atomic<float>* controls[] = {&drive,         &feedback,      &resonance,
                                      &parameters[0], &parameters[1], &parameters[2]};

    // Coefficients depend on nothing else, so an unchanged set needs no update.
    for (size_t n = 0; n < std::size (values); ++n)
    {
        if (controls[n]->load (std::memory_order_relaxed) != values[n])
        {
            controls[n]->store (values[n], std::memory_order_release);
            coefficientsDirty = true;
        }
    }
}

void Distortion::setSampleRate (double rate) noexcept
{
    // An invalid rate keeps the previous one, but the flag is still raised.
    if (std::isfinite (rate) && rate > 0.0)
        sampleRate = rate;
    coefficientsDirty = true;
}

void Distortion::setMix (float wetProportion) noexcept
{
    mix.store (unitRange (wetProportion), std::memory_order_release);
    coefficientsDirty = true;
}

void Distortion::reset()
{
    // With the glide state at 0, the next read starts near zero delay and rises toward the target
    // at the 20 Hz rate.
    writePosition = 0;
    smoothedDelayState = 0.0f;
    delayLeft.fill (0.0f);
    delayRight.fill (0.0f);
}

double Distortion::resonanceFrequency (float value) noexcept
{
    // Ten to the power 3.176 × value + 1, so 0.5 gives 10^2.588 ≈ 387 Hz.
    return std::pow (10.0, resonanceDecades * (double) value + 1.0);
}

void Distortion::updateCombCoefficients() noexcept
{
    // Bilinear one-pole low-pass at 20 Hz that glides the comb delay.
    const float g = (float) std::tan (juce::MathConstants<double>::pi * delayGlideHz / sampleRate);
    // Equal feed-forward terms and this feedback give unity gain at DC, so the glided delay
    // settles exactly on targetDelay.
    smootherB0 = smootherB1 = g / (1.0f + g);
    smootherA1 = (g - 1.0f) / (g + 1.0f);

    // Half a period of the resonance frequency; the comb then peaks at that frequency.
    const double f = FxUnitHelpers::limitBelowNyquist (
        resonanceFrequency (resonance.load (std::memory_order_acquire)), sampleRate);
    // At 44.1 kHz, 387 Hz gives 22050 / 387 ≈ 57 samples and 10 Hz gives 2205. At 10 Hz the clamp
    // is reached only at rates above 655 kHz.
    targetDelay = juce::jmin ((float) (sampleRate * 0.5 / f), (float) maxCombDelay);

    const float wet = mix.load (std::memory_order_acquire);
    wetGain = wet;
    dryGain = 1.0f - wet;
}

juce::String Distortion::percentText (float value)
{
    // Halves round to even: 12.5 reads 12 %.
    return juce::String ((int) std::nearbyint (value * 100.0f)) + " %";
}

juce::String Distortion::cutoffText (float value, const char* unit)
{
    // 0.5 gives 0.125 × 19980 + 20 = 2517.5, shown as 2517.50 Hz.
    return juce::String (cubicCutoff (value), 2) + unit;
}

juce::String Distortion::getParameterText (int, float value) const
{
    return percentText (value);
}

juce::String Distortion::getDecibelText (float value) const
{
    // 0.5 gives 20.0 dB.
    return juce::String (maxDriveDecibels * value, 1) + " dB";
}

juce::String Distortion::getFrequencyText (float value) const
{
    return juce::String (resonanceFrequency (value), 2) + " Hz";
}

int Distortion::choiceIndex (float value, int count) noexcept
{
    const float position = value * (float) (count - 1);
    // NaN, infinity or a huge value yields -1, which choiceText shows as an empty string. With 15
    // entries, 0.5 gives position 7.
    if (!(std::abs (position) < 1.0e6f))
        return -1;
    return (int) std::nearbyint (position);
}

juce::String Distortion::choiceText (int index, float value) const
{
    const auto& choices = parameterChoices[(size_t) index];
    const int i = choiceIndex (value, choices.size());
    return juce::isPositiveAndBelow (i, choices.size()) ? choices[i] : juce::String();
}
