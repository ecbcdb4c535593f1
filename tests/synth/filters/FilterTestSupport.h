#pragma once

#include "synth/filters/SynthFilter.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cmath>
#include <complex>
#include <vector>

/** Drives one filter model as the bank does, with constant or given control blocks, and measures
    what comes out. */
namespace FilterTest
{
using Signal = std::vector<float>;

/** Runs the whole signal through the model in blocks, with constant controls. */
inline void run (SynthFilter& filter, Signal& signal, float cutoff, float resonance, int blockSize = 256)
{
    Signal cutoffBlock ((size_t) blockSize, cutoff), resonanceBlock ((size_t) blockSize, resonance);

    for (size_t start = 0; start < signal.size(); start += (size_t) blockSize)
    {
        const int n = (int) std::min ((size_t) blockSize, signal.size() - start);
        filter.processBlock (signal.data() + start, cutoffBlock.data(), resonanceBlock.data(), n);
    }
}

inline Signal sine (float frequency, float sampleRate, int numSamples, float amplitude)
{
    Signal s ((size_t) numSamples);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude *
               (float) std::sin (juce::MathConstants<double>::twoPi * frequency * (double) i / sampleRate);
    return s;
}

/** Amplitude of the frequency component over the last whole periods of the signal (about 0.1 s). */
inline float amplitudeAt (const Signal& s, float frequency, float sampleRate)
{
    const double periods = std::max (1.0, std::round (0.1 * frequency));
    const auto window = std::min (s.size(), (size_t) std::lround (periods * sampleRate / frequency));
    std::complex<double> sum;

    for (size_t i = s.size() - window; i < s.size(); ++i)
        sum += (double) s[i] *
               std::polar (1.0, -juce::MathConstants<double>::twoPi * frequency * (double) i / sampleRate);

    return (float) (2.0 * std::abs (sum) / (double) window);
}

/** Gain of a steady sine of a small amplitude, measured after seconds of settling. */
inline float toneGain (SynthFilter& filter, float sampleRate, float frequency, float cutoff, float resonance,
                       float amplitude = 0.01f, float seconds = 0.5f)
{
    filter.prepare (sampleRate);
    auto s = sine (frequency, sampleRate, (int) (seconds * sampleRate), amplitude);
    run (filter, s, cutoff, resonance);
    return amplitudeAt (s, frequency, sampleRate) / amplitude;
}

/** The output that a constant input settles to, divided by that input. */
inline float dcGain (SynthFilter& filter, float sampleRate, float cutoff, float resonance,
                     float level = 0.001f, float seconds = 0.5f)
{
    filter.prepare (sampleRate);
    Signal s ((size_t) (seconds * sampleRate), level);
    run (filter, s, cutoff, resonance);
    return s.back() / level;
}

/** Largest magnitude over the last window of a response to a kick followed by silence: what is
    left ringing (or self-oscillating) after the given time. */
inline float ringPeak (SynthFilter& filter, float sampleRate, float cutoff, float resonance,
                       float seconds = 1.0f, float window = 0.1f, float kick = 0.1f)
{
    filter.prepare (sampleRate);
    Signal s ((size_t) (seconds * sampleRate), 0.0f);
    for (size_t i = 0; i < 8; ++i)
        s[i] = kick;
    run (filter, s, cutoff, resonance);

    float peak = 0.0f;
    for (size_t i = s.size() - (size_t) (window * sampleRate); i < s.size(); ++i)
        peak = std::max (peak, std::abs (s[i]));
    return peak;
}

/** Response of the model to a unit impulse, the given number of samples long. */
inline Signal impulseResponse (SynthFilter& filter, float sampleRate, float cutoff, float resonance,
                               int numSamples)
{
    filter.prepare (sampleRate);
    Signal s ((size_t) numSamples, 0.0f);
    s[0] = 1.0f;
    run (filter, s, cutoff, resonance);
    return s;
}

/** The bilinear transform's frequency warping: the analogue frequency, relative to the cutoff,
    that a prewarped trapezoidal filter places at frequency. */
inline double warpedRatio (double frequency, double cutoff, double sampleRate)
{
    const double pi = juce::MathConstants<double>::pi;
    return std::tan (pi * frequency / sampleRate) / std::tan (pi * cutoff / sampleRate);
}

/** The analogue one-pole low-pass 1 / (1 + jΩ). */
inline std::complex<double> onePole (double omega)
{
    return 1.0 / std::complex<double> (1.0, omega);
}

inline float peakOf (const Signal& s)
{
    float peak = 0.0f;
    for (auto v : s)
        peak = std::max (peak, std::abs (v));
    return peak;
}

/** The models that solve their loop on the previous input answer an impulse one sample late. */
inline ::testing::AssertionResult startsOneSampleLate (SynthFilter& filter)
{
    const auto response = impulseResponse (filter, 48000.0f, 5000.0f, 0.25f, 2);
    if (response[0] == 0.0f && response[1] != 0.0f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << filter.getName() << " gives " << response[0] << ", " << response[1];
}

/** One row of a tone-gain table. */
struct ToneCase
{
    float frequency;
    float cutoff;
    float resonance;
    float expectedGain;
    float tolerance; // relative
};

inline void expectToneGains (SynthFilter& filter, float sampleRate, std::initializer_list<ToneCase> cases,
                             float amplitude = 0.01f)
{
    for (const auto& c : cases)
    {
        const float gain = toneGain (filter, sampleRate, c.frequency, c.cutoff, c.resonance, amplitude);
        EXPECT_NEAR (gain, c.expectedGain, c.expectedGain * c.tolerance)
            << filter.getName() << ": " << c.frequency << " Hz, cutoff " << c.cutoff << ", resonance "
            << c.resonance;
    }
}
/** One row of a resonance table: what a kick leaves ringing after a second. */
struct RingCase
{
    float resonance;
    float minPeak;
    float maxPeak;
};

inline void expectRingPeaks (SynthFilter& filter, float sampleRate, float cutoff,
                             std::initializer_list<RingCase> cases)
{
    for (const auto& c : cases)
    {
        const float peak = ringPeak (filter, sampleRate, cutoff, c.resonance);
        EXPECT_GE (peak, c.minPeak) << filter.getName() << ", resonance " << c.resonance;
        EXPECT_LE (peak, c.maxPeak) << filter.getName() << ", resonance " << c.resonance;
    }
}
} // namespace FilterTest
