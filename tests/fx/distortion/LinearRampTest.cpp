/*
 * Checks LinearRamp: setTarget with a length moves current to the target in that many equal steps.
 * next() steps first and then returns the value, while render() writes each value before stepping.
 * A repeated target leaves a running ramp alone, and a length of zero jumps straight to the
 * target.
 */
#include "fx/distortion/LinearRamp.h"

#include <gtest/gtest.h>

#include <array>

TEST (LinearRamp, GlidesInItsLengthAndThenRestsOnTheTarget)
{
    LinearRamp ramp;
    ramp.setTarget (1.0f, 4);
    EXPECT_TRUE (ramp.isRamping());
    // Steps of 1/4 reach 1 on the fourth call and stay there.
    for (float expected : {0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 1.0f})
        EXPECT_FLOAT_EQ (ramp.next(), expected);
    EXPECT_FALSE (ramp.isRamping());
}

TEST (LinearRamp, RenderWritesEachValueBeforeItsStep)
{
    LinearRamp ramp;
    ramp.setTarget (0.3f, 3);
    std::array<float, 5> out{};
    ramp.render (out.data(), (int) out.size());
    // From 0, three steps of 0.1 each; each value is written before its step, so 0.3 first appears
    // at index 3.
    const std::array<float, 5> expected{0.0f, 0.1f, 0.2f, 0.3f, 0.3f};
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_NEAR (out[i], expected[i], 1.0e-6f) << i;
    EXPECT_EQ (ramp.countdown, 0);
    EXPECT_EQ (ramp.current, 0.3f);
}

TEST (LinearRamp, AnUnchangedTargetKeepsTheRampAndLengthZeroJumps)
{
    LinearRamp ramp;
    ramp.setTarget (1.0f, 8);
    ramp.next();
    ramp.setTarget (1.0f); // the same target: the ramp runs on
    EXPECT_EQ (ramp.countdown, 7);

    ramp.setTarget (-1.0f, 0);
    EXPECT_FALSE (ramp.isRamping());
    EXPECT_EQ (ramp.next(), -1.0f);
    ramp.setTarget (2.0f);
    EXPECT_EQ (ramp.current, 2.0f);
}
