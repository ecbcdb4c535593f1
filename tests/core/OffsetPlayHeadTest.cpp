#include "core/OffsetPlayHead.h"

#include <gtest/gtest.h>

TEST (OffsetPlayHead, APartLaterInTheBlockSeesTheTransportMovedOn)
{
    struct Host : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setIsPlaying (playing);
            info.setBpm (bpm);
            info.setPpqPosition (8.0);
            info.setTimeInSamples (96000);
            info.setTimeInSeconds (2.0);
            return info;
        }
        bool playing = true;
        double bpm = 120.0;
    } host;

    OffsetPlayHead head;
    EXPECT_FALSE (head.getPosition().hasValue()); // no host, no position
    head.start (&host, 48000.0);
    EXPECT_EQ (*head.getPosition()->getPpqPosition(), 8.0);

    // Half a second at 120 BPM is one beat.
    head.advance (24000);
    auto moved = *head.getPosition();
    EXPECT_DOUBLE_EQ (*moved.getPpqPosition(), 9.0);
    EXPECT_EQ (*moved.getTimeInSamples(), 120000);
    EXPECT_DOUBLE_EQ (*moved.getTimeInSeconds(), 2.5);

    // A stopped transport stands still; a tempo that is not a number leaves the beat alone.
    host.playing = false;
    head.start (&host, 48000.0);
    head.advance (24000);
    EXPECT_EQ (*head.getPosition()->getPpqPosition(), 8.0);
    EXPECT_EQ (*head.getPosition()->getTimeInSamples(), 96000);
    host.playing = true;
    host.bpm = std::numeric_limits<double>::quiet_NaN();
    head.start (&host, 48000.0);
    head.advance (24000);
    EXPECT_EQ (*head.getPosition()->getPpqPosition(), 8.0);

    // An absurd tempo moves the beat on at the fastest a host offers, as the block reads it.
    host.bpm = 1.0e12;
    head.start (&host, 48000.0);
    head.advance (24000);
    EXPECT_DOUBLE_EQ (*head.getPosition()->getPpqPosition(), 8.0 + 0.5 * 1000.0 / 60.0);

    // A new block starts from the host's report again.
    head.start (nullptr, 48000.0);
    EXPECT_FALSE (head.getPosition().hasValue());
}
