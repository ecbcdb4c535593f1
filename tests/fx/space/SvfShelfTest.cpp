#include "fx/space/SvfShelf.h"
#include "fx/space/ButterworthSvf.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cmath>

namespace
{
double decibels (double gain)
{
    return 20.0 * std::log10 (gain);
}

/** The settled gain of a filter for a sine of hz, measured by its RMS. */
template <typename Filter>
double measuredGain (Filter& f, double hz, double rate)
{
    double sum = 0.0;
    const int n = (int) rate;
    for (int i = 0; i < n; ++i)
    {
        const float y =
            f.processSample ((float) std::sin (juce::MathConstants<double>::twoPi * hz * i / rate));
        if (i >= n / 2)
            sum += (double) y * y;
    }
    return std::sqrt (2.0 * sum / (n - n / 2));
}

/** The bilinear Butterworth low-pass magnitude. */
double butterworth (double hz, double cutoff, double rate)
{
    const double ratio = std::tan (juce::MathConstants<double>::pi * hz / rate) /
                         std::tan (juce::MathConstants<double>::pi * cutoff / rate);
    return 1.0 / std::sqrt (1.0 + std::pow (ratio, 4.0));
}
} // namespace

TEST (SvfShelf, CookbookShelvesAtTheirCornersAndEnds)
{
    constexpr double rate = 48000.0;
    // The hall's shelves: -6.02 dB on the shelved side, half of that at the corner.
    SvfShelf low, high, plateHigh;
    low.setup (SvfShelf::Kind::low, 50.0, 0.5, 0.5, rate);
    EXPECT_NEAR (decibels (low.magnitudeAt (0.0, rate)), -6.02, 0.01);
    EXPECT_NEAR (decibels (low.magnitudeAt (50.0, rate)), -3.01, 0.01);
    EXPECT_NEAR (decibels (low.magnitudeAt (5000.0, rate)), 0.0, 0.01);
    high.setup (SvfShelf::Kind::high, 15000.0, 0.5, 0.5, rate);
    EXPECT_NEAR (decibels (high.magnitudeAt (23999.0, rate)), -6.02, 0.05);
    EXPECT_NEAR (decibels (high.magnitudeAt (15000.0, rate)), -3.01, 0.01);
    EXPECT_NEAR (decibels (high.magnitudeAt (100.0, rate)), 0.0, 0.01);
    // The plate's: -12 dB beyond the corner, -6 dB at it; a sine measures what the formula says.
    plateHigh.setup (SvfShelf::Kind::high, 4000.0, 0.7, 0.25, rate);
    EXPECT_NEAR (decibels (plateHigh.magnitudeAt (4000.0, rate)), -6.02, 0.01);
    EXPECT_NEAR (decibels (measuredGain (plateHigh, 4000.0, rate)), -6.02, 0.05);
    EXPECT_NEAR (decibels (measuredGain (plateHigh, 20000.0, rate)), -12.04, 0.2);
}

TEST (ButterworthSvf, ThreeDecibelsDownAtTheCutoff)
{
    constexpr double rate = 44100.0;
    ButterworthSvf lowPass, highPass;
    lowPass.setup (ButterworthSvf::Kind::lowPass, 1000.0, rate);
    highPass.setup (ButterworthSvf::Kind::highPass, 1000.0, rate);
    EXPECT_NEAR (decibels (measuredGain (lowPass, 1000.0, rate)), -3.01, 0.05);
    EXPECT_NEAR (decibels (measuredGain (lowPass, 4000.0, rate)),
                 decibels (butterworth (4000.0, 1000.0, rate)), 0.05);
    lowPass.reset();
    EXPECT_NEAR (decibels (measuredGain (lowPass, 100.0, rate)), 0.0, 0.01);
    EXPECT_NEAR (decibels (measuredGain (highPass, 1000.0, rate)), -3.01, 0.05);
    EXPECT_NEAR (decibels (measuredGain (highPass, 250.0, rate)), -24.1, 0.1); // 12 dB an octave
}
