/*
 * Tests the unit helpers directly: the slot gain factor read from a dB parameter, and the clamps
 * that keep NaNs and frequencies in range.
 */
#include "fx/FxUnitHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (FxUnitHelpers, SlotGainsFollowTheDecibelLawAndMuteAtTheirMinimum)
{
    FloatParameterMod gain ("g", "Gain", "Gain", "Gain", "dB", false, -61.0f, 12.0f, 0.0f);
    // clang-format off
    const std::pair<float, float> cases[] = {
        {-61.0f, 0.0f}, {-60.0f, 0.001f}, {0.0f, 1.0f}, {-6.0f, 0.501187f}, {12.0f, 3.981072f}};
    // clang-format on
    for (auto [decibels, factor] : cases)
    {
        // Only the minimum, -61 dB, mutes; -60 dB already gives the dB-law factor 0.001.
        gain.setValue (gain.convertTo0to1 (decibels));
        EXPECT_NEAR (FxUnitHelpers::slotGain (gain), factor, 1.0e-5f) << decibels;
    }
}

TEST (FxUnitHelpers, LimitsKeepNaNsOutAndFrequenciesBelowNyquist)
{
    EXPECT_EQ (FxUnitHelpers::clampSafe (std::nanf (""), 0.2f, 1.0f), 0.2f);
    EXPECT_EQ (FxUnitHelpers::clampSafe (7.0f, 0.2f, 1.0f), 1.0f);
    EXPECT_EQ (FxUnitHelpers::clampSafe (0.5f, 0.2f, 1.0f), 0.5f);
    // The cap is 0.49 of the rate: at 48 kHz it is 23520 Hz and leaves 20000 alone, at 22.05 kHz
    // it is 10804.5 Hz and replaces it, and a NaN becomes the cap.
    EXPECT_DOUBLE_EQ (FxUnitHelpers::limitBelowNyquist (20000.0, 48000.0), 20000.0);
    EXPECT_DOUBLE_EQ (FxUnitHelpers::limitBelowNyquist (20000.0, 22050.0), 0.49 * 22050.0);
    EXPECT_DOUBLE_EQ (FxUnitHelpers::limitBelowNyquist (std::nan (""), 22050.0), 0.49 * 22050.0);
}
