#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

/** What a player and a DAW send the instrument over a run of blocks, read from a string of bytes.
    Keys on channels 1 to 16 (most on the first three, so that hands meet) and notes 0 to 127 (most
    where the factory chord presets map chords), sent as a DAW sends them: a key struck again
    while it is down (on, on, off, off, and on, on, off with the second note-off lost), a note-on
    and a note-off of one key at one sample in either order, note-offs as velocity-0 note-ons and
    with release velocities. Besides: the sustain and sostenuto pedals, both wheels, pressure,
    all-sound-off, reset-all-controllers, all-notes-off, the channel mode messages and program
    change messages, at any sample of blocks from 1 sample (now and then none) to the size the
    host prepared, at 44.1, 48 or 96 kHz. Between blocks the switches of the arpeggiator (its host
    sync too), chord memory, the strum, mono and legato, either bypass, a program change (whose
    sound loads while a few blocks pass) and a chord preset, and the host's transport started, stopped or moved. Every note-off answers an
    earlier note-on of its key. The same bytes always give the same script; any bytes give one. */
class PlayerScript
{
public:
    static constexpr int numChannels = 16;
    /** The channels most keys, pedals and wheels are on. */
    static constexpr int busyChannels = 3;
    /** Blocks beyond this many, or beyond maxSeconds of sound, are left out, so that any input
        plays in bounded time. */
    static constexpr int maxBlocks = 160;
    static constexpr double maxSeconds = 20.0;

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
        chords,
        hostSync,
        transport,
        locate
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
        /** The switch's new state (0 or 1), the program's or chord preset's index, or the song
            position to move to, in quarter notes. A program change also says how many blocks
            come while its sound loads (loadingBlocks). */
        int value = 0;
        bool bypassedByHost = false;
        std::vector<Event> events;
    };

    /** Indices into the factory sounds and chord presets (taken modulo their numbers), and the
        stages switched on before the first block (bit 0 the arpeggiator, playing the sound's
        own pattern, bit 1 chord memory, bit 2 strum, bit 3 the arpeggiator's host sync, bit 4
        the transport playing). */
    int sound = 0;
    int chords = 0;
    int stages = 0;
    /** What the host prepared: the rate and the largest block it sends. */
    double sampleRate = 48000.0;
    int maxBlock = 512;
    double bpm = 120.0;
    std::vector<Block> blocks;

    /** The blocks a program change's sound takes to load, as a host's audio thread sees it:
        the loader's thread applies it once that many have passed. */
    static int loadingBlocks (int programValue) { return (programValue / 32) % 8; }

    static PlayerScript fromBytes (const void* data, size_t size);
    /** A few hundred random bytes drawn from seed, and their script. */
    static juce::MemoryBlock seedBytes (juce::int64 seed);
    static PlayerScript fromSeed (juce::int64 seed);

    /** The script as text that says everything it does, block by block; names are the factory
        sounds' and chord presets' names as the indices pick them. */
    juce::String describe (const juce::StringArray& soundNames, const juce::StringArray& chordNames) const;
    static juce::String describe (const juce::MidiMessage& message);
};
