/*
 * Runs every filter type of the bank at resonance 40 through white noise and a 110 Hz square wave.
 * Each run uses one of seven sample rates and holds the cutoff lowest, highest or on a sweep. A
 * run fails if any sample is not finite or exceeds maxOutput. A second pass repeats the sweep at
 * the maximum drive at 8 and 48 kHz. The suite is parameterised over type numbers, each named from
 * the bank's filter names.
 */
#include "synth/filters/SynthFilterBank.h"

#include "FilterTestSupport.h"

#include <gtest/gtest.h>

#include <random>

using namespace FilterTest;

namespace
{
// Far above anything a stable model gives from full-scale input (the sharpest, the all-pass
// chains at 0.9999 feedback, ring to about 150), far below a blow-up.
constexpr float maxOutput = 1000.0f;
// Each run lasts 0.1 s: 800 samples at 8 kHz, 19200 at 192 kHz.
constexpr float seconds = 0.1f;
constexpr int blockSize = 97; // odd, so refreshes fall across block edges

// The fixed seed gives the same noise on every run, so a failure reproduces exactly.
Signal whiteNoise (int numSamples)
{
    std::mt19937 rng (11);
    std::uniform_real_distribution<float> dist (-1.0f, 1.0f);
    Signal s ((size_t) numSamples);
    for (auto& v : s)
        v = dist (rng);
    return s;
}

Signal square (int numSamples, float frequency, float sampleRate)
{
    Signal s ((size_t) numSamples);
    // Truncated to whole samples: at 8 kHz, 0.5 × 8000 / 110 = 36.36 becomes 36, so the square
    // runs at about 111 Hz.
    const auto halfPeriod = (size_t) (0.5f * sampleRate / frequency);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = (i / halfPeriod) % 2 == 0 ? 1.0f : -1.0f;
    return s;
}

enum class CutoffPath
{
    lowest,
    highest,
    sweep
};

// The sweep rises exponentially from 20 Hz at the first sample to 20 × 1000 = 20 kHz at the last.
Signal cutoffBlock (CutoffPath path, int numSamples)
{
    Signal c ((size_t) numSamples, path == CutoffPath::highest ? 20000.0f : 20.0f);
    if (path == CutoffPath::sweep)
        for (size_t i = 0; i < c.size(); ++i)
            c[i] = 20.0f * std::pow (1000.0f, (float) i / (float) (c.size() - 1));
    return c;
}

/** Runs the signal through a freshly prepared bank at full resonance; true when every sample is
    finite and within maxOutput. */
::testing::AssertionResult staysFinite (int type, float sampleRate, Signal signal, CutoffPath path,
                                        float driveDb)
{
    SynthFilterBank bank;
    bank.prepare (sampleRate);
    bank.selectType (type);
    bank.setDriveTarget (driveDb);

    const auto cutoff = cutoffBlock (path, (int) signal.size());
    // Only one block long and passed unchanged for every block, while the cutoff pointer advances
    // per block; this works because the resonance never changes.
    const Signal resonance ((size_t) blockSize, 40.0f);

    for (size_t start = 0; start < signal.size(); start += blockSize)
    {
        // The last block is shorter: 800 samples give eight blocks of 97, then 24.
        const int n = (int) std::min ((size_t) blockSize, signal.size() - start);
        bank.process (signal.data() + start, cutoff.data() + start, resonance.data(), n);
    }

    // Processing happens in place, so the signal now holds the bank's output.
    for (size_t i = 0; i < signal.size(); ++i)
        if (!std::isfinite (signal[i]) || std::abs (signal[i]) > maxOutput)
            return ::testing::AssertionFailure() << "sample " << i << " is " << signal[i];

    return ::testing::AssertionSuccess();
}

class FilterRobustness : public ::testing::TestWithParam<int>
{
};
} // namespace

TEST_P (FilterRobustness, StaysFiniteAtFullResonanceOverAllCutoffsAndRates)
{
    const int type = GetParam();

    for (float sampleRate : {8000.0f, 22050.0f, 32000.0f, 44100.0f, 48000.0f, 96000.0f, 192000.0f})
    {
        const int n = (int) (seconds * sampleRate);
        for (auto path : {CutoffPath::lowest, CutoffPath::highest, CutoffPath::sweep})
        {
            // Builds the failure label from the signal kind, the rate and the numeric cutoff path.
            const auto what = [&] (const char* signal) {
                return juce::String (signal) + " at " + juce::String (sampleRate) + " Hz, cutoff path " +
                       juce::String ((int) path);
            };
            EXPECT_TRUE (staysFinite (type, sampleRate, whiteNoise (n), path, 0.0f)) << what ("noise");
            EXPECT_TRUE (staysFinite (type, sampleRate, square (n, 110.0f, sampleRate), path, 0.0f))
                << what ("square");
        }
    }

    // With the drive stage at its maximum, at the lowest rate too.
    for (float sampleRate : {8000.0f, 48000.0f})
    {
        const int n = (int) (seconds * sampleRate);
        EXPECT_TRUE (
            staysFinite (type, sampleRate, whiteNoise (n), CutoffPath::sweep, SynthFilterBank::maxDriveDb))
            << sampleRate;
        EXPECT_TRUE (staysFinite (type, sampleRate, square (n, 110.0f, sampleRate), CutoffPath::sweep,
                                  SynthFilterBank::maxDriveDb))
            << sampleRate;
    }
}

// The range is half-open, so the types run from 1 to numTypes inclusive. Each test name joins the
// number with the filter's name, minus every character outside letters, digits and underscore.
INSTANTIATE_TEST_SUITE_P (AllTypes, FilterRobustness, ::testing::Range (1, SynthFilterBank::numTypes + 1),
                          [] (const ::testing::TestParamInfo<int>& paramInfo) {
                              // Static, so the bank is built and the names fetched only once for
                              // all parameters.
                              static const auto names = SynthFilterBank().getFilterNames();
                              auto name = juce::String (paramInfo.param) + "_" + names[paramInfo.param - 1];
                              return name
                                  .retainCharacters (
                                      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_")
                                  .toStdString();
                          });
