/*
 * Feeds chosen tempo and ppq values through a fake play head into HostPosition::updateFrom and
 * checks what is stored. A tempo that is zero, negative or not finite falls back to 120, and a
 * position that is not finite falls back to 0. Finite extremes are bounded to 1 to 1000 bpm and to
 * ±1e7 ppq.
 */
#include "core/HostPosition.h"

#include <gtest/gtest.h>

#include <limits>

TEST (HostPosition, UnusableTemposAndPositionsFallBackAndAbsurdOnesAreBounded)
{
    struct Head : juce::AudioPlayHead
    {
        // Both ppq fields get the same value, so one expected value checks the position and the
        // bar start together.
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm (bpm);
            info.setPpqPosition (ppq);
            info.setPpqPositionOfLastBarStart (ppq);
            return info;
        }
        double bpm = 0.0, ppq = 0.0;
    } head;

    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    // clang-format off
    struct Case { double bpm, ppq, expectBpm, expectPpq; };
    // 1.0e-9 bpm is positive and finite, so it is bounded up to 1.0 instead of falling back to 120
    // as 0 does.
    const Case cases[] = {
        {140.0, 3.5,  140.0, 3.5},
        {0.0,   -2.0, 120.0, -2.0},
        {-60.0, nan,  120.0, 0.0},
        {nan,   inf,  120.0, 0.0},
        {inf,   -inf, 120.0, 0.0},
        // Finite but past any host: the nearer end of the widest range hosts offer.
        {1.0e12,  1.0e300,  1000.0, 1.0e7},
        {1.0e300, -1.0e18,  1000.0, -1.0e7},
        {1.0e-9,  -8.0,     1.0,    -8.0},
        // Inside the bounds every value reads as reported.
        {999.5,   9.99e6,   999.5,  9.99e6},
        {1.0,     -1.0e7,   1.0,    -1.0e7},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        head.bpm = c.bpm;
        head.ppq = c.ppq;
        // A fresh HostPosition for each case keeps earlier cases from affecting the result.
        HostPosition position;
        position.updateFrom (&head);
        EXPECT_EQ (position.bpm, c.expectBpm) << c.bpm;
        EXPECT_EQ (position.ppqPosition, c.expectPpq) << c.ppq;
        EXPECT_EQ (position.ppqPositionOfLastBarStart, c.expectPpq) << c.ppq;
    }
}
