/*
 * Tests for KeptMidi, which collects MIDI events over several calls to keep and later plays them,
 * through prependTo, ahead of a new block's events. The played helper runs prependTo into a fresh
 * buffer and returns the resulting messages in buffer order. The first test checks the order of
 * playback, checks that system exclusive is not kept, and checks that the store is emptied
 * afterwards. The second test checks rankOf's classification and shows which ranks a full store
 * gives up to make room for newer events.
 */
#include "core/KeptMidi.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<juce::MidiMessage> played (KeptMidi& kept, const juce::MidiBuffer& block = {})
{
    juce::MidiBuffer out;
    // Reserves capacity * 16 bytes before prependTo runs, so even a full store fits without the
    // buffer growing.
    out.ensureSize (KeptMidi::capacity * 16);
    kept.prependTo (block, out);
    std::vector<juce::MidiMessage> messages;
    // Iterating a MidiBuffer yields events in timestamp order, so the vector holds the played
    // order.
    for (const auto metadata : out)
        messages.push_back (metadata.getMessage());
    return messages;
}
} // namespace

TEST (KeptMidi, PlaysWhatItKeptFirstAndInOrderThenTheBlock)
{
    KeptMidi kept;
    juce::MidiBuffer first, second, block;
    first.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 200);
    // This controller is added at sample 10, after a note-on at sample 200. The test expects it
    // first, so events within one kept block come out in their time order.
    first.addEvent (juce::MidiMessage::controllerEvent (1, 64, 127), 10); // earlier in its block
    second.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
    second.addEvent (juce::MidiMessage (0xf0, 0x7e, 0xf7), 5); // system exclusive: not kept
    block.addEvent (juce::MidiMessage::noteOn (2, 64, 0.5f), 0);
    kept.keep (first);
    kept.keep (second);
    // The count is three: two events from the first block and the note-off from the second. The
    // system exclusive message was never stored.
    EXPECT_EQ (kept.getNumEvents(), 3);

    // The kept events come before the block's own note-on on channel 2, and the first block's
    // events come before the second block's.
    const auto messages = played (kept, block);
    ASSERT_EQ (messages.size(), 4u);
    EXPECT_TRUE (messages[0].isSustainPedalOn());
    EXPECT_TRUE (messages[1].isNoteOn() && messages[1].getNoteNumber() == 60);
    EXPECT_TRUE (messages[2].isNoteOff());
    EXPECT_TRUE (messages[3].isNoteOn() && messages[3].getChannel() == 2);
    // Playing the kept events also empties the store.
    EXPECT_TRUE (kept.isEmpty());
}

TEST (KeptMidi, AFullStoreGivesUpControllersThenNoteOnsButNeverWhatEndsANote)
{
    // Ranks by kind, with the ends a player's release can send.
    const struct
    {
        juce::MidiMessage message;
        KeptMidi::Rank rank;
    } ranks[] = {
        {juce::MidiMessage::noteOff (3, 10), KeptMidi::Rank::ending},
        {juce::MidiMessage::noteOn (3, 10, (juce::uint8) 0), KeptMidi::Rank::ending},
        {juce::MidiMessage::controllerEvent (1, 64, 0), KeptMidi::Rank::ending},
        {juce::MidiMessage::controllerEvent (1, 66, 63), KeptMidi::Rank::ending},
        {juce::MidiMessage::controllerEvent (1, 120, 0), KeptMidi::Rank::ending},
        {juce::MidiMessage::controllerEvent (1, 121, 0), KeptMidi::Rank::ending},
        {juce::MidiMessage::controllerEvent (1, 123, 0), KeptMidi::Rank::ending},
        {juce::MidiMessage::controllerEvent (1, 127, 0), KeptMidi::Rank::ending},
        {juce::MidiMessage::noteOn (1, 60, 0.1f), KeptMidi::Rank::noteOn},
        {juce::MidiMessage::controllerEvent (1, 64, 64), KeptMidi::Rank::other},
        {juce::MidiMessage::controllerEvent (1, 1, 0), KeptMidi::Rank::other},
        {juce::MidiMessage::pitchWheel (1, 0), KeptMidi::Rank::other},
        {juce::MidiMessage::channelPressureChange (1, 9), KeptMidi::Rank::other},
    };
    // rankOf works on raw bytes. In the table, a note-on with velocity 0 counts as ending.
    // Controller 64 counts as ending at 0 but as other at 64, and controller 66 counts as ending
    // at 63.
    for (const auto& r : ranks)
        EXPECT_EQ (KeptMidi::rankOf (r.message.getRawData(), r.message.getRawDataSize()), r.rank)
            << r.message.getDescription();

    // Full of wheels and keys: a wheel finds no room; note-offs push out the wheels first, then
    // the oldest note-ons; a note-on would push out a wheel, but never a note-off.
    KeptMidi kept;
    // The ten wheels plus capacity - 10 note-ons fill the store exactly.
    const int wheels = 10, keys = KeptMidi::capacity - wheels;
    for (int i = 0; i < wheels; ++i)
    {
        const auto wheel = juce::MidiMessage::pitchWheel (1, i);
        kept.keep (wheel.getRawData(), wheel.getRawDataSize());
    }
    for (int i = 0; i < keys; ++i)
    {
        // Note numbers wrap at 128 and move on to the next channel; for example, i = 130 gives
        // note 2 on channel 2.
        const auto on = juce::MidiMessage::noteOn (1 + i / 128 % 16, i % 128, 0.5f);
        kept.keep (on.getRawData(), on.getRawDataSize());
    }
    const auto wheelNow = juce::MidiMessage::pitchWheel (2, 99);
    // The store holds only other-rank wheels and note-ons, so this wheel has nothing ranked below
    // it to push out and is dropped.
    kept.keep (wheelNow.getRawData(), wheelNow.getRawDataSize());
    // Fifteen note-offs: the first ten push out the ten wheels, and the next five push out the
    // oldest note-ons, notes 0 to 4 on channel 1.
    for (int i = 0; i < wheels + 5; ++i)
    {
        const auto off = juce::MidiMessage::noteOff (16, i);
        kept.keep (off.getRawData(), off.getRawDataSize());
    }
    const auto lateOn = juce::MidiMessage::noteOn (16, 100, 0.5f);
    // With no other-rank event left, this note-on finds no room, because ending events are never
    // given up.
    kept.keep (lateOn.getRawData(), lateOn.getRawDataSize());
    EXPECT_EQ (kept.getNumEvents(), KeptMidi::capacity);

    const auto messages = played (kept);
    // The count is still exactly capacity, since every event that got in pushed one out.
    ASSERT_EQ ((int) messages.size(), KeptMidi::capacity);
    int pitchWheels = 0, noteOffs = 0;
    for (const auto& m : messages)
    {
        pitchWheels += m.isPitchWheel() ? 1 : 0;
        noteOffs += m.isNoteOff() ? 1 : 0;
    }
    EXPECT_EQ (pitchWheels, 0);
    EXPECT_EQ (noteOffs, wheels + 5);
    // The five oldest note-ons went, and the late one found no room.
    EXPECT_TRUE (messages.front().isNoteOn() && messages.front().getNoteNumber() == 5);
    // The last message played is the last note-off kept, note 14, so arrival order survives the
    // evictions.
    EXPECT_TRUE (messages.back().isNoteOff() && messages.back().getNoteNumber() == wheels + 4);
}
