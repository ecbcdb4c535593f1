/*
 * Checks the seven variants of the vocal filter. Each keeps its name, and each band centre moves
 * from its value at a 20 Hz cutoff to its value at 20 kHz. Each band peaks at the resonance and DC
 * is removed. A band above Nyquist at a low sample rate still leaves the output finite.
 */
#include "synth/filters/VocalPhilter.h"

#include "FilterTestSupport.h"

#include <gtest/gtest.h>

#include <random>

using namespace FilterTest;

namespace
{
struct VariantCase
{
    int variant;
    const char* name;
    std::vector<float> lowEnd, middle, highEnd; // band centres at 20, 632 and 20000 Hz
};

// Each middle value is the geometric mean of its ends. For example, the first band of Vowel 2
// gives sqrt(250 × 2950) ≈ 859, and the second band of Vowel 1 gives sqrt(7430 × 77.2) ≈ 757.
const VariantCase variants[] = {
    {0, "Vowel 1", {95, 7430}, {818, 757}, {7050, 77.2f}},
    {1, "Phase 1", {196, 428, 1410}, {254, 820, 2629}, {330, 1570, 4900}},
    {2, "Vowel 2", {250, 3340}, {859, 1081}, {2950, 350}},
    {3, "Vowel 3", {800, 4950}, {1990, 1156}, {4950, 270}},
    {4, "Vowel 4", {250, 2900}, {914, 1077}, {3340, 400}},
    {5, "Vowel 5", {290, 3000}, {1013, 1095}, {3540, 400}},
    {6, "Phase 2", {584, 615, 19900}, {177, 2371, 719}, {53.7f, 9140, 26}},
};

void setCutoff (VocalPhilter& f, float cutoff)
{
    // Preparing before each setParameters call resets the filter at 48 kHz. The true flag applies
    // the cutoff at once, so the band centres can be read without processing a block.
    f.prepare (48000.0f);
    f.setParameters (true, cutoff, 1.0f);
}
} // namespace

TEST (VocalPhilter, BandCentresGlideLogarithmicallyBetweenTheirEnds)
{
    for (const auto& v : variants)
    {
        VocalPhilter f (v.variant);
        EXPECT_EQ (f.getName(), v.name);

        for (size_t j = 0; j < v.middle.size(); ++j)
        {
            setCutoff (f, 20.0f);
            EXPECT_NEAR (f.getBandCentre ((int) j), v.lowEnd[j], 0.001f * v.lowEnd[j])
                << v.name << " band " << j;
            // 632.4555 is sqrt(20 × 20000), the point where each centre should reach its middle
            // value to within 1 Hz.
            setCutoff (f, 632.4555f); // halfway on the logarithmic scale
            EXPECT_NEAR (f.getBandCentre ((int) j), v.middle[j], 1.0f) << v.name << " band " << j;
            setCutoff (f, 20000.0f);
            EXPECT_NEAR (f.getBandCentre ((int) j), v.highEnd[j], 0.001f * v.highEnd[j])
                << v.name << " band " << j;
        }
    }
}

TEST (VocalPhilter, EachBandPeaksAtTheResonanceAndDcIsRemoved)
{
    // "Vowel 2" at 20 Hz: bands at 250 and 3340 Hz; the far band adds almost nothing.
    VocalPhilter f (2);
    expectToneGains (f, 48000.0f,
                     {{250.0f, 20.0f, 10.0f, 10.0f, 0.01f},
                      {3340.0f, 20.0f, 10.0f, 10.0f, 0.01f},
                      {250.0f, 20.0f, 2.0f, 2.0f, 0.01f}});
    // With a mid-range cutoff and resonance 10, the DC gain must still be near zero.
    EXPECT_NEAR (dcGain (f, 48000.0f, 632.0f, 10.0f), 0.0f, 1.0e-4f);
}

TEST (VocalPhilter, BandsAboveNyquistAreHeldBelowIt)
{
    // "Phase 2" starts a band at 19.9 kHz, above Nyquist below about 39.8 kHz.
    VocalPhilter f (6);
    for (float sampleRate : {22050.0f, 32000.0f})
    {
        f.prepare (sampleRate);
        // The fixed seed gives the same noise on every run, so a failure can be repeated.
        std::mt19937 rng (3);
        std::uniform_real_distribution<float> dist (-1.0f, 1.0f);
        // Each case runs one second of noise at the rate being tested, with the bands at their 20
        // Hz ends and resonance 40.
        Signal s ((size_t) sampleRate);
        for (auto& v : s)
            v = dist (rng);
        run (f, s, 20.0f, 40.0f);
        EXPECT_LT (peakOf (s), 100.0f) << sampleRate; // finite and bounded
    }
}
