#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>

/** The short MIDI messages that arrive while a sound loads, kept in their order until a block
    can play them. Fixed room, so the audio thread never allocates: when it is full, an event
    that ends something (a note-off, a pedal let go, all-sound-off, reset-all-controllers, the
    all-notes-off messages) takes the place of the oldest note-on or controller, and a note-on
    that of the oldest controller, so that nothing kept sticks. System exclusive messages are
    not kept. Audio thread only. */
class KeptMidi
{
public:
    static constexpr int capacity = 2048;

    bool isEmpty() const noexcept { return size == 0; }
    int getNumEvents() const noexcept { return size; }

    /** Keeps every short event of the block, in order. */
    void keep (const juce::MidiBuffer& block) noexcept;
    void keep (const juce::uint8* data, int numBytes) noexcept;

    /** Puts the kept events, then the block's own, into out (timed at the block's first sample
        and kept in their order), and forgets them. */
    void prependTo (const juce::MidiBuffer& block, juce::MidiBuffer& out) noexcept;

    /** What a full store gives up last: an event that ends something, then a note-on. */
    enum class Rank : std::uint8_t
    {
        other,
        noteOn,
        ending
    };
    static Rank rankOf (const juce::uint8* data, int numBytes) noexcept;

private:
    struct Event
    {
        std::array<juce::uint8, 3> bytes{};
        std::uint8_t numBytes = 0;
        Rank rank = Rank::other;
    };

    /** Makes room for an event of this rank; false when every kept event outranks or equals it. */
    bool makeRoomFor (Rank rank) noexcept;

    std::array<Event, capacity> events{};
    int size = 0;
};
