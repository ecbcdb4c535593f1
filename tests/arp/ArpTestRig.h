#pragma once

#include "arp/ArpSequencer.h"
#include "support/HostTempoPlayHead.h"
#include "support/TempDataRoots.h"
#include "support/TestProcessor.h"

#include <gtest/gtest.h>

#include <vector>

/** An ArpSequencer switched on at 44.1 kHz with its own play head, driven block by block with
    events at absolute sample positions; collects what it writes at absolute positions. */
namespace ArpTest
{
struct Event
{
    juce::int64 sample;
    juce::MidiMessage message;
};

inline Event keyDown (juce::int64 sample, int note)
{
    return {sample, juce::MidiMessage::noteOn (1, note, (juce::uint8) 90)};
}

inline Event keyUp (juce::int64 sample, int note)
{
    return {sample, juce::MidiMessage::noteOff (1, note)};
}

inline Event pedal (juce::int64 sample, bool down)
{
    return {sample, juce::MidiMessage::controllerEvent (1, 64, down ? 127 : 0)};
}

inline void setPlain (PluginParameter* p, float plain)
{
    p->setValue (p->convertTo0to1 (plain));
}

inline void setSwitch (PluginParameter* p, bool on)
{
    p->setValue (on ? 1.0f : 0.0f);
}

class Rig
{
public:
    explicit Rig (double rate = 44100.0) : sampleRate (rate)
    {
        arp.prepareToPlay (sampleRate);
        arp.enabled = true;
        // Its own tempo unless a test asks for the host's.
        setSwitch (arp.hostSyncParameter, false);
    }

    /** A note of length steps on each of the steps, in grid row `row` and octave column `column`. */
    void fill (std::initializer_list<int> steps, int row = 0, int column = 1, int length = 1)
    {
        for (int s : steps)
            addArpNoteEntry (arp.noteStore, s, row, column - 1, length);
    }

    /** numSamples in blocks of `block`, each event at its absolute sample; the play head is
        passed unless withPlayHead is false, and moves on after each block. */
    std::vector<Event> run (juce::int64 numSamples, const std::vector<Event>& events = {}, int block = 512)
    {
        std::vector<Event> out;
        for (juce::int64 end = now + numSamples; now < end;)
        {
            const int n = (int) juce::jmin ((juce::int64) block, end - now);
            juce::MidiBuffer midi;
            for (const auto& e : events)
                if (e.sample >= now && e.sample < now + n)
                    midi.addEvent (e.message, (int) (e.sample - now));
            arp.processBlock (midi, n, withPlayHead ? &head : nullptr);
            for (const auto metadata : midi)
                out.push_back ({now + metadata.samplePosition, metadata.getMessage()});
            head.advance (n, sampleRate);
            now += n;
        }
        return out;
    }

    /** One block of zero samples with the events given (at position 0). */
    std::vector<Event> runEmptyBlock (const std::vector<juce::MidiMessage>& messages)
    {
        juce::MidiBuffer midi;
        for (const auto& m : messages)
            midi.addEvent (m, 0);
        arp.processBlock (midi, 0, withPlayHead ? &head : nullptr);
        std::vector<Event> out;
        for (const auto metadata : midi)
            out.push_back ({now, metadata.getMessage()});
        return out;
    }

    double sampleRate;
    TempDataRoots roots;
    TestProcessor owner;
    ArpSequencer arp{owner};
    HostTempoPlayHead head;
    bool withPlayHead = true;
    juce::int64 now = 0;
};

inline std::vector<Event> noteOnsOf (const std::vector<Event>& events)
{
    std::vector<Event> result;
    for (const auto& e : events)
        if (e.message.isNoteOn (true))
            result.push_back (e);
    return result;
}

/** The arpeggiator's note-offs (status 0x80; a note-on of velocity 0 is a step note). */
inline std::vector<Event> noteOffsOf (const std::vector<Event>& events, int note = -1)
{
    std::vector<Event> result;
    for (const auto& e : events)
        if ((e.message.getRawData()[0] & 0xf0) == 0x80 && (note < 0 || e.message.getNoteNumber() == note))
            result.push_back (e);
    return result;
}

inline std::vector<int> notesOf (const std::vector<Event>& events)
{
    std::vector<int> notes;
    for (const auto& e : events)
        notes.push_back (e.message.getNoteNumber());
    return notes;
}
} // namespace ArpTest
