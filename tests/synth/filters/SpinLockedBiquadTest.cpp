#include "synth/filters/SpinLockedBiquad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST (SpinLockedBiquad, CornersAtOrAboveNyquistGiveStableFilters)
{
    // The FM filter's "5k" at 8 kHz, a 20 kHz corner at 22.05 kHz, and a corner that is no number.
    struct Case
    {
        double cutoff, sampleRate;
    };
    for (const auto c : {Case{5000.0, 8000.0}, Case{20000.0, 22050.0}, Case{4000.0, 8000.0},
                         Case{std::numeric_limits<double>::quiet_NaN(), 48000.0}})
        for (const bool low : {true, false})
        {
            const auto k = low ? SpinLockedBiquad::lowPass (c.cutoff, c.sampleRate)
                               : SpinLockedBiquad::highPass (c.cutoff, c.sampleRate);
            SCOPED_TRACE (juce::String (low ? "low" : "high") + "-pass at " + juce::String (c.cutoff) +
                          " Hz, " + juce::String (c.sampleRate) + " Hz");
            for (const float v : {k.b0, k.b1, k.b2, k.a1, k.a2})
                EXPECT_TRUE (std::isfinite (v));
            // Both poles inside the unit circle (the stability triangle of a second-order section).
            EXPECT_LT (std::abs (k.a2), 1.0f);
            EXPECT_LT (std::abs (k.a1), 1.0f + k.a2);
        }
}
