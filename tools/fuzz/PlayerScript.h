#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

/** What a player and a host do to the instrument over a run of blocks, read from a string of
    bytes: keys on channels 1 to 3 (a key goes down only when it is up, and up only when it is
    down), the sustain and sostenuto pedals, both wheels, pressure, reset-all-controllers and
    all-notes-off, at any sample of blocks of any size; and between blocks the switches of the
    arpeggiator, chord memory, the strum, mono and legato, either bypass, a program change and a
    chord preset. The same bytes always give the same script; any bytes give one. */
class PlayerScript
{
public:
    static constexpr int numChannels = 3;
    /** Blocks beyond this many are left out, so that any input plays in bounded time. */
    static constexpr int maxBlocks = 160;

    /** What happens before a block, from the host or the player's hands on the editor. */
    enum class Action
    {
        none,
        arpeggiator,
        chordMemory,
        strum,
        mono,
        legato,
        bypass,
        program,
        chords
    };

    struct Event
    {
        int sample = 0;
        juce::MidiMessage message;
    };

    struct Block
    {
        int length = 0;
        /** The same block (without events) this many times. */
        int repeats = 1;
        Action action = Action::none;
        /** The switch's new state (0 or 1), or the program's or chord preset's index. */
        int value = 0;
        bool bypassedByHost = false;
        std::vector<Event> events;
    };

    /** Indices into the factory sounds and chord presets (taken modulo their numbers), and the
        stages switched on before the first block (bit 0 arpeggiator as the sound has it or
        else off, bit 1 chord memory, bit 2 strum). */
    int sound = 0;
    int chords = 0;
    int stages = 0;
    std::vector<Block> blocks;

    static PlayerScript fromBytes (const void* data, size_t size);
    /** A few hundred random bytes drawn from seed, and their script. */
    static juce::MemoryBlock seedBytes (juce::int64 seed);
    static PlayerScript fromSeed (juce::int64 seed);

    /** The script as text that says everything it does, block by block; names are the factory
        sounds' and chord presets' names as the indices pick them. */
    juce::String describe (const juce::StringArray& soundNames, const juce::StringArray& chordNames) const;
    static juce::String describe (const juce::MidiMessage& message);
};
