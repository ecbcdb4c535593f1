/*
 * Builds the five formant band-passes for one vowel pair. The constructor copies the a and target
 * frequencies and turns each bandwidth into a quality factor once. updateCoefficients then blends
 * frequency and Q by the cutoff, scales Q by the resonance, and writes each section's
 * coefficients. processSample sums the sections.
 */
#include "synth/filters/RYX1FormantFilter.h"

#include "synth/filters/FilterShaping.h"

#include <cmath>

namespace
{
// One vowel's formant frequencies and bandwidths in Hz, indexed alike for all five formants.
struct Vowel
{
    float frequency[RYX1FormantFilter::numFormants];
    float bandwidth[RYX1FormantFilter::numFormants];
};

// The a vowel is the source end of the morph in every variant.
const Vowel vowelA{{600.0f, 1040.0f, 2250.0f, 2450.0f, 2750.0f}, {60.0f, 70.0f, 110.0f, 120.0f, 130.0f}};

// The order e, i, o, u matches the names array and the indices that clampVariant returns.
const Vowel targetVowels[] = {
    {{400.0f, 1620.0f, 2400.0f, 2800.0f, 3100.0f}, {40.0f, 80.0f, 100.0f, 120.0f, 120.0f}}, // e
    {{250.0f, 1750.0f, 2600.0f, 3050.0f, 3340.0f}, {60.0f, 90.0f, 100.0f, 120.0f, 120.0f}}, // i
    {{400.0f, 750.0f, 2400.0f, 2600.0f, 2900.0f}, {40.0f, 80.0f, 100.0f, 120.0f, 120.0f}}, // o
    {{350.0f, 600.0f, 2400.0f, 2750.0f, 2950.0f}, {40.0f, 80.0f, 100.0f, 120.0f, 120.0f}}, // u
};

const char* const names[] = {"Formant (a-e)", "Formant (a-i)", "Formant (a-o)", "Formant (a-u)"};

// Any variant outside 0 .. 2 becomes 3, so -1 and 7 both give the a-u filter.
int clampVariant (int variant)
{
    return variant >= 0 && variant < 3 ? variant : 3;
}
} // namespace

RYX1FormantFilter::RYX1FormantFilter (int variant)
    : SynthFilterModel (names[clampVariant (variant)], "RYX 1 original filters")
{
    // The same clamped index chooses both the name and the target vowel, so the two always agree.
    const auto& target = targetVowels[clampVariant (variant)];

    for (size_t i = 0; i < (size_t) numFormants; ++i)
    {
        sourceFrequency[i] = vowelA.frequency[i];
        targetFrequency[i] = target.frequency[i];
        // Both ends' Q values are computed once here, so only the blend between them is done on
        // each refresh.
        sourceQ[i] = qualityFactor (vowelA.frequency[i], vowelA.bandwidth[i]);
        targetQ[i] = qualityFactor (target.frequency[i], target.bandwidth[i]);
    }
}

float RYX1FormantFilter::qualityFactor (float frequency, float bandwidth)
{
    // The constant-skirt band-pass's bandwidth in octaves, derived at a fixed 44.1 kHz.
    const float ratio = bandwidth / frequency;
    // The angle is always taken at 44.1 kHz, whatever sampleRate the filter later runs at.
    const auto w = (float) (2.0 * juce::MathConstants<double>::pi * (double) frequency / 44100.0);
    const float sinW = std::sin (w);
    return (float) (1.0 /
                    (2.0 * std::sinh ((std::log (2.0) / 2.0) * (double) ratio * (double) w / (double) sinW)));
}

void RYX1FormantFilter::reset()
{
    // Only the sections' histories are cleared; their coefficients stay until the next refresh.
    for (auto& s : sections)
        s.x1 = s.x2 = s.y1 = s.y2 = 0.0f;

    refreshCountdown = 0;
}

void RYX1FormantFilter::updateCoefficients()
{
    morphCutoff = cutoff;
    r = FilterShaping::normalisedResonance (resonance);

    // Derived once per refresh: the morph and the sharpness only move when the controls do.
    const float m = morphCutoff / 20000.0f;

    for (size_t i = 0; i < (size_t) numFormants; ++i)
    {
        const float frequency = (1.0f - m) * sourceFrequency[i] + m * targetFrequency[i];
        // The resonance scales the blended Q by r + 0.5.
        const float q = ((1.0f - m) * sourceQ[i] + m * targetQ[i]) * (r + 0.5f);
        const float w = frequency * FilterShaping::twoPi / sampleRate;
        const float alpha = std::sin (w) / (2.0f * q);
        // Dividing by 1 + alpha normalises the section. b0 = alpha/(1 + alpha) gives unit gain at
        // the peak, and a1 stays positive because processSample adds y1·a1.
        const float n = 1.0f / (alpha + 1.0f);

        auto& s = sections[i];
        s.b0 = alpha * n;
        s.a1 = 2.0f * std::cos (w) * n;
        s.a2 = (1.0f - alpha) * n;
    }
}
