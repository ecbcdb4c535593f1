/*
 * Tests the tempo-sync rate table: its texts from "16/1d" at index 0 to "1/256t" at index 38, and
 * each rate's length in whole notes. It also covers conversion to Hz and seconds at a tempo, the
 * tempo used when the host gives an unusable one, and the position within a cycle for a song
 * position in beats.
 */
#include "synth/modulation/TempoSync.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST (TempoSync, TextsRunFromSixteenBarsDottedToA256thTriplet)
{
    const auto& texts = TempoSync::getRateTexts();
    ASSERT_EQ (texts.size(), TempoSync::numRates);
    EXPECT_EQ (texts[0], "16/1d");
    EXPECT_EQ (texts[2], "16/1t");
    EXPECT_EQ (texts[12], "1/1d");
    EXPECT_EQ (texts[13], "1/1");
    EXPECT_EQ (texts[TempoSync::quarterIndex], "1/4");
    EXPECT_EQ (texts[23], "1/8t");
    EXPECT_EQ (texts[38], "1/256t");
}

TEST (TempoSync, LengthsInWholeNotes)
{
    const struct
    {
        int index;
        double wholeNotes;
    } cases[] = {{0, 24.0},
                 {2, 32.0 / 3.0},
                 {9, 3.0},
                 {12, 1.5},
                 {13, 1.0},
                 {14, 2.0 / 3.0},
                 {18, 3.0 / 8.0},
                 {19, 0.25},
                 {20, 2.0 / 12.0},
                 {26, 2.0 / 48.0},
                 {29, 1.0 / 48.0},
                 {36, 3.0 / 512.0},
                 {38, 1.0 / 384.0},
                 // out of range plays "1/4"
                 {-1, 0.25},
                 {39, 0.25},
                 {1000, 0.25}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (TempoSync::getWholeNotes (c.index), c.wholeNotes) << "index " << c.index;
}

// At 120 bpm a quarter lasts 0.5 s, hence 2 Hz; a dotted whole is six beats, or 3 s. A whole at 90
// bpm is four beats of 2/3 s each, so 1 / (8/3) = 0.375 Hz.
TEST (TempoSync, RatesFollowQuarterNotesAtTheHostTempo)
{
    EXPECT_DOUBLE_EQ (TempoSync::getRateHz (TempoSync::quarterIndex, 120.0), 2.0);
    EXPECT_DOUBLE_EQ (TempoSync::getSecondsPerCycle (12, 120.0), 3.0); // "1/1d": six beats
    EXPECT_DOUBLE_EQ (TempoSync::getRateHz (13, 90.0), 0.375); // "1/1": four beats at 90
}

// Zero, negative, NaN and infinite tempos become 120; finite ones are clamped to 10..1000.
TEST (TempoSync, MissingOrTooSlowTempo)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double missing : {0.0, -30.0, nan, std::numeric_limits<double>::infinity()})
        EXPECT_DOUBLE_EQ (TempoSync::getUsableBpm (missing), 120.0);
    EXPECT_DOUBLE_EQ (TempoSync::getUsableBpm (4.0), 10.0);
    EXPECT_DOUBLE_EQ (TempoSync::getUsableBpm (174.5), 174.5);
    EXPECT_DOUBLE_EQ (TempoSync::getUsableBpm (1.0e25), 1000.0); // the fastest a host offers
}

// The position is song beats divided by the cycle length in beats, keeping only the fraction and
// its sign. So 2.5 beats over a quarter gives 0.5, -0.25 stays -0.25, 6 beats over a whole note
// gives 0.5, and NaN gives 0.
TEST (TempoSync, CyclePositionKeepsTheSignOfTheSongPosition)
{
    EXPECT_DOUBLE_EQ (TempoSync::getCyclePosition (TempoSync::quarterIndex, 2.5), 0.5);
    EXPECT_DOUBLE_EQ (TempoSync::getCyclePosition (TempoSync::quarterIndex, -0.25), -0.25);
    EXPECT_DOUBLE_EQ (TempoSync::getCyclePosition (13, 6.0), 0.5); // a whole note is four beats
    EXPECT_DOUBLE_EQ (TempoSync::getCyclePosition (13, std::numeric_limits<double>::quiet_NaN()), 0.0);
}
