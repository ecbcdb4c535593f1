#include "synth/filters/VocalPhilter.h"

namespace
{
struct Variant
{
    const char* name;
    int numBands;
    float lowEnd[VocalPhilter::maxBands]; // centres at a cutoff of 20 Hz
    float highEnd[VocalPhilter::maxBands]; // centres at a cutoff of 20 kHz
};

// The vowels' two bands travel in opposite directions and cross; the phase variants move freely.
const Variant variants[] = {
    {"Vowel 1", 2, {95.0f, 7430.0f}, {7050.0f, 77.2f}},
    {"Phase 1", 3, {196.0f, 428.0f, 1410.0f}, {330.0f, 1570.0f, 4900.0f}},
    {"Vowel 2", 2, {250.0f, 3340.0f}, {2950.0f, 350.0f}},
    {"Vowel 3", 2, {800.0f, 4950.0f}, {4950.0f, 270.0f}},
    {"Vowel 4", 2, {250.0f, 2900.0f}, {3340.0f, 400.0f}},
    {"Vowel 5", 2, {290.0f, 3000.0f}, {3540.0f, 400.0f}},
    {"Phase 2", 3, {584.0f, 615.0f, 19900.0f}, {53.7f, 9140.0f, 26.0f}},
};

const Variant& variantFor (int index)
{
    return variants[index >= 0 && index < 6 ? index : 6];
}

constexpr float log10MinCutoff = 1.30103f; // log10 (20)
// A band centre above Nyquist would turn its gain negative and the band unstable ("Phase 2"
// starts at 19.9 kHz), so centres stop just below it.
constexpr float maxCentreRatio = 0.49f;
} // namespace

VocalPhilter::VocalPhilter (int variant) : SynthFilterModel (variantFor (variant).name, "Vocal Philters")
{
    const auto& v = variantFor (variant);
    numBands = v.numBands;

    for (int j = 0; j < numBands; ++j)
    {
        logLowEnd[(size_t) j] = std::log10 (v.lowEnd[j]);
        logHighEnd[(size_t) j] = std::log10 (v.highEnd[j]);
    }
}

void VocalPhilter::reset()
{
    s1.fill (0.0f);
    s2.fill (0.0f);
    refreshCountdown = 0;
}

float VocalPhilter::getBandCentre (int band) const noexcept
{
    const float m = (std::log10 (cutoff) - log10MinCutoff) / 3.0f;
    const auto j = (size_t) band;
    return std::pow (10.0f, logLowEnd[j] + m * (logHighEnd[j] - logLowEnd[j]));
}

void VocalPhilter::updateCoefficients()
{
    for (int j = 0; j < numBands; ++j)
    {
        const auto i = (size_t) j;
        const float centre = std::min (getBandCentre (j), maxCentreRatio * sampleRate);
        g[i] = FilterShaping::prewarpedGain (centre, sampleRate);
        k[i] = 1.0f / resonance;
        h[i] = FilterShaping::svfInputGain (g[i], k[i]);
    }
}
