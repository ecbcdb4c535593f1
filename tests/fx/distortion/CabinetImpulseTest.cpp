/*
 * Checks the built-in cabinet impulse response and the loader that convolves with it.
 * responseDecibels evaluates the impulse's Fourier transform at one frequency and returns its
 * power in dB, and the magnitude test bounds that power at sixteen frequencies. The shape test
 * checks the impulse's length, peak position, energy concentration and tail. The last test checks
 * that CabinetConvolution reloads only when the sample rate or block size differs from the
 * prepared pair.
 */
#include "fx/distortion/CabinetImpulse.h"
#include "fx/distortion/CabinetConvolution.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Sums h[i]·e^(−jωi) directly over every sample, with no FFT, so any frequency can be probed.
double responseDecibels (const juce::AudioBuffer<float>& impulse, double frequency, double rate)
{
    const float* h = impulse.getReadPointer (0);
    double re = 0.0, im = 0.0;
    for (int i = 0; i < impulse.getNumSamples(); ++i)
    {
        const double phase = juce::MathConstants<double>::twoPi * frequency * i / rate;
        re += h[i] * std::cos (phase);
        im -= h[i] * std::sin (phase);
    }
    // 10·log10 of the squared magnitude equals 20·log10 of the magnitude.
    return 10.0 * std::log10 (re * re + im * im);
}
} // namespace

TEST (CabinetImpulse, ShortBandPassWithItsPeakNearTheStart)
{
    const auto& impulse = CabinetImpulse::get();
    ASSERT_EQ (impulse.getNumChannels(), 1);
    ASSERT_EQ (impulse.getNumSamples(), 2043);
    // The largest absolute sample in the whole buffer is 0.15.
    EXPECT_FLOAT_EQ (impulse.getMagnitude (0, 2043), 0.15f);

    const float* h = impulse.getReadPointer (0);
    const auto largest =
        std::max_element (h, h + 2043, [] (float a, float b) { return std::abs (a) < std::abs (b); });
    // The largest sample by absolute value lies within the first eight and is positive.
    EXPECT_LT (largest - h, 8);
    EXPECT_GT (*largest, 0.0f);

    // 99 % of the energy within the first 10 ms; the last samples near zero.
    double total = 0.0, early = 0.0;
    for (int i = 0; i < 2043; ++i)
    {
        total += h[i] * h[i];
        // Energy is summed twice: over all samples, and over the first 455 only.
        early += i < 455 ? h[i] * h[i] : 0.0;
    }
    EXPECT_GT (early / total, 0.99);
    // The last eight samples stay below 1e-4.
    EXPECT_LT (impulse.getMagnitude (2035, 8), 1.0e-4f);
}

TEST (CabinetImpulse, MagnitudeOfAGuitarCabinet)
{
    const auto& impulse = CabinetImpulse::get();
    struct Case
    {
        double hz, lo, hi;
    };
    // clang-format off
    const Case cases[] = {
        {20.0, -57.0, -51.0}, {50.0, -22.0, -18.0}, {100.0, -6.0, -2.0}, {150.0, 0.0, 3.0}, {200.0, 0.0, 3.0},
        {300.0, -10.0, 0.0},  {1000.0, -10.0, 0.0}, {1250.0, -10.0, 0.0}, {2500.0, -10.0, 0.0}, {4000.0, -10.0, 0.0},
        {5000.0, -10.0, 0.0}, {6000.0, -16.0, -12.0}, {7000.0, -30.0, -26.0}, {8000.0, -80.0, -33.0},
        {12000.0, -80.0, -33.0}, {20000.0, -80.0, -33.0},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        // This loop uses the impulse's own sampleRate; the comparison below uses 44100 Hz.
        const double db = responseDecibels (impulse, c.hz, CabinetImpulse::sampleRate);
        EXPECT_GE (db, c.lo) << c.hz;
        EXPECT_LE (db, c.hi) << c.hz;
    }
    // A 7 kHz tone leaves about 29 dB below a 200 Hz tone.
    EXPECT_NEAR (responseDecibels (impulse, 200.0, 44100.0) - responseDecibels (impulse, 7000.0, 44100.0),
                 29.0, 2.0);
}

TEST (CabinetConvolution, LoadsOnlyWhenRateOrBlockSizeChange)
{
    juce::dsp::ConvolutionMessageQueue loader;
    CabinetConvolution cabinet (loader);
    EXPECT_TRUE (cabinet.load (44100.0, 16));
    // The same rate and block size as last time do not reload.
    EXPECT_FALSE (cabinet.load (44100.0, 16));
    EXPECT_TRUE (cabinet.load (44100.0, 512));
    EXPECT_TRUE (cabinet.load (48000.0, 512));
    // reset keeps the prepared rate and block size, so the next identical load is skipped.
    cabinet.reset();
    EXPECT_FALSE (cabinet.load (48000.0, 512));
    EXPECT_EQ (cabinet.getPreparedSampleRate(), 48000.0);
    EXPECT_EQ (cabinet.getPreparedBlockSize(), 512);
}
