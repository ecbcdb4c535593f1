#include "core/HostPosition.h"

#include <gtest/gtest.h>

#include <limits>

TEST (HostPosition, UnusableTemposAndPositionsFallBack)
{
    struct Head : juce::AudioPlayHead
    {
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
    const Case cases[] = {
        {140.0, 3.5,  140.0, 3.5},
        {0.0,   -2.0, 120.0, -2.0},
        {-60.0, nan,  120.0, 0.0},
        {nan,   inf,  120.0, 0.0},
        {inf,   -inf, 120.0, 0.0},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        head.bpm = c.bpm;
        head.ppq = c.ppq;
        HostPosition position;
        position.updateFrom (&head);
        EXPECT_EQ (position.bpm, c.expectBpm) << c.bpm;
        EXPECT_EQ (position.ppqPosition, c.expectPpq) << c.ppq;
        EXPECT_EQ (position.ppqPositionOfLastBarStart, c.expectPpq) << c.ppq;
    }
}
