#include "CMDTestSupport.h"

#include <gtest/gtest.h>

using namespace cmdtest;
using Events = std::vector<std::string>;

namespace
{
constexpr int blockSize = 480; // 10 ms at 48 kHz

juce::MidiMessage wheel (int value, int channel = 1)
{
    return juce::MidiMessage::controllerEvent (channel, 1, value);
}

/** A strum switched on (its reset block already run) with the notes 60, 64, 67 held. */
struct Strum
{
    explicit Strum (int direction, float inputAmount = 0.0f, float modAmount = 0.0f)
    {
        settings.on = true;
        settings.direction = direction;
        settings.inputVelocityAmount = inputAmount;
        settings.modVelocityAmount = modAmount;
        strum.prepareToPlay (48000.0);
        first = play ({{noteOn (60, 40), 0}, {noteOn (64, 80), 0}, {noteOn (67, 120), 0}});
    }

    Events play (std::initializer_list<std::pair<juce::MidiMessage, int>> events = {})
    {
        juce::MidiBuffer midi;
        for (const auto& [m, t] : events)
            midi.addEvent (m, t);
        strum.process (midi, blockSize, settings);
        return describe (midi);
    }

    /** The notes played by a run of wheel values, one event each. */
    std::vector<int> notesFor (std::initializer_list<int> values)
    {
        std::vector<int> notes;
        for (const int v : values)
        {
            juce::MidiBuffer midi;
            midi.addEvent (wheel (v), 0);
            strum.process (midi, blockSize, settings);
            for (const auto m : midi)
                if (m.getMessage().isNoteOn())
                    notes.push_back (m.getMessage().getNoteNumber());
        }
        return notes;
    }

    ChordStrum strum;
    ChordStrum::Settings settings;
    Events first;
};
} // namespace

TEST (ChordStrum, DirectionsChooseTheNoteOfEachZoneCrossing)
{
    // Three held notes: four zones, crossed at wheel values 32, 64 and 96.
    struct Case
    {
        int direction;
        std::vector<int> up, down;
    };
    // clang-format off
    const Case cases[] = {
        {ChordStrum::upDown,   {67, 64, 60}, {60, 64, 67}},
        {ChordStrum::downUp,   {60, 64, 67}, {67, 64, 60}},
        {ChordStrum::upUp,     {60, 64, 67}, {60, 64, 67}},
        {ChordStrum::downDown, {60, 67, 64}, {60, 67, 64}},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        Strum s (c.direction);
        EXPECT_EQ (s.notesFor ({40, 70, 100}), c.up) << c.direction;
        EXPECT_EQ (s.notesFor ({70, 40, 10}), c.down) << c.direction;
    }

    // Coming back into the lowest zone plays the current note and restarts the cycle.
    Strum cycle (ChordStrum::upUp);
    EXPECT_EQ (cycle.notesFor ({40, 10, 40}), std::vector<int> ({60, 64, 60}));

    // A jump across several zones in one event plays one note.
    Strum s (ChordStrum::downUp);
    EXPECT_EQ (s.notesFor ({127}), std::vector<int> ({60}));
}

TEST (ChordStrum, VelocityMixesTheNotesOwnABaseAndTheWheelSpeed)
{
    // Neither the note's velocity nor the speed: the base, 0.8 of full.
    Strum base (ChordStrum::downUp);
    EXPECT_EQ (base.play ({{wheel (40), 7}}), (Events{"on 1 60 102 @7", "cc 1 1 40 @7"}));

    // The note's own velocity only.
    Strum own (ChordStrum::downUp, 1.0f);
    EXPECT_EQ (own.play ({{wheel (40, 5), 7}, {wheel (70, 5), 9}}),
               (Events{"on 5 60 40 @7", "cc 5 1 40 @7", "on 5 64 80 @9", "cc 5 1 70 @9"}));

    // The speed is measured in samples across blocks: 40/128 of travel in 10 ms is fast, the
    // next 30/128 in 40 ms slow.
    Strum speed (ChordStrum::downUp, 0.0f, 0.5f);
    EXPECT_EQ (speed.play ({{wheel (40), 0}}), (Events{"on 1 60 121 @0", "cc 1 1 40 @0"}));
    for (int b = 0; b < 3; ++b)
        speed.play();
    EXPECT_EQ (speed.play ({{wheel (70), 0}}), (Events{"on 1 64 105 @0", "cc 1 1 70 @0"}));
}

TEST (ChordStrum, SwitchingResetsAndEndsOnlyWhatWasStrummed)
{
    Strum s (ChordStrum::downUp);
    EXPECT_EQ (s.first, allNotesOffBurst()); // held notes are not played

    s.notesFor ({40, 10}); // 60 twice
    EXPECT_EQ (s.play ({{noteOff (64), 3}, {noteOff (60), 4}}), (Events{"off 1 60 0 @4", "off 1 60 0 @4"}));

    s.notesFor ({100}); // 67, the one note still held
    s.settings.on = false;
    auto off = allNotesOffBurst();
    off.push_back ("on 1 50 100 @1"); // while off, notes pass
    EXPECT_EQ (s.play ({{noteOn (50), 1}}), off);
    s.settings.on = true;
    EXPECT_EQ (s.play(), allNotesOffBurst());
    EXPECT_EQ (s.play ({{noteOff (67), 0}}), Events{}); // strummed before the reset: forgotten
}

TEST (ChordStrum, QueuedWheelValuesPlayAtTheBlockStart)
{
    Strum s (ChordStrum::downUp);
    EXPECT_TRUE (s.strum.queueWheel (0.4f));
    EXPECT_TRUE (s.strum.queueWheel (0.6f));
    EXPECT_EQ (s.play(), (Events{"on 1 60 102 @0", "on 1 64 102 @0"}));

    // A full queue drops values instead of waiting.
    for (int i = 0; i < ChordStrum::fifoSize - 1; ++i)
        ASSERT_TRUE (s.strum.queueWheel (0.0f));
    EXPECT_FALSE (s.strum.queueWheel (0.0f));
    EXPECT_FALSE (s.strum.queueWheel (std::numeric_limits<float>::quiet_NaN()));
}
