/*
 * Checks that MidiChannelSet holds only channels 1 to 16: setting any other number leaves it
 * unchanged, and both set (channel, false) and clear remove channels.
 */
#include "core/MidiChannelSet.h"

#include <gtest/gtest.h>

TEST (MidiChannelSet, HoldsChannelsOneToSixteenAndNothingElse)
{
    MidiChannelSet set;
    for (const int channel : {-1, 0, 17, 33})
    {
        set.set (channel, true); // a shift by such a channel would be undefined
        EXPECT_FALSE (set.contains (channel)) << channel;
    }
    set.set (1, true);
    set.set (16, true);
    EXPECT_TRUE (set.contains (1));
    EXPECT_TRUE (set.contains (16));
    EXPECT_FALSE (set.contains (2));
    set.set (1, false);
    EXPECT_FALSE (set.contains (1));
    set.clear();
    EXPECT_FALSE (set.contains (16));
}
