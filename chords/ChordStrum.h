#pragma once

#include "chords/FixedList.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>

/** Strums the held notes with the modulation wheel. While it is on, pressed notes are held
    silently; the wheel's travel is cut into one zone more than there are held notes, and every
    crossing into another zone plays one held note, chosen by the direction, with a velocity
    mixed from the note's own, a fixed base and the wheel's speed.

    Runs on the audio thread inside the chord-memory device's block, under the device's lock. The
    wheel queue has a single producer: the device, at the start of its block. */
class ChordStrum : public juce::MidiKeyboardState::Listener
{
public:
    /** A key held on the input: the same note on two channels is two keys. */
    struct HeldNote
    {
        int note = 0;
        float velocity = 0.0f; // 0..1
        int channel = 1;
    };

    /** The device's four strum parameters, read once a block. */
    struct Settings
    {
        bool on = false;
        int direction = upDown;
        float inputVelocityAmount = 0.0f; // 0..1
        float modVelocityAmount = 0.0f; // 0..1
    };

    enum Direction
    {
        upDown,
        downUp,
        upUp,
        downDown
    };

    static constexpr int fifoSize = 1024;
    static constexpr int maxHeldNotes = 256;
    /** At most this many note-ons of one note sound on a channel: a further strum ends the oldest
        first, so that the key's release ends every one. */
    static constexpr int maxStrumsPerNote = 16;
    static constexpr int numMidiChannels = 16;

    ChordStrum();
    ~ChordStrum() override;

    void prepareToPlay (double newSampleRate) { sampleRate = newSampleRate; }

    /** Queues a wheel position 0..1; false (value dropped) when the queue is full. */
    bool queueWheel (float position) noexcept;
    int getNumQueued() const noexcept { return wheelFifo.getNumReady(); }

    /** The block step: follows the held notes, plays the queued and the block's wheel moves and
        passes the rest. While off the block passes unchanged. */
    void process (juce::MidiBuffer& midi, int numSamples, const Settings& settings) noexcept;

    /** One wheel event at samplePosition; wheel is 0..127/128. */
    void processWheel (juce::MidiBuffer& out, int midiChannel, int samplePosition, float wheel) noexcept;

    void handleNoteOn (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber,
                       float velocity) override;
    void handleNoteOff (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber,
                        float velocity) override;

    const FixedList<HeldNote, maxHeldNotes>& getHeldNotes() const noexcept { return heldNotes; }
    bool isOn() const noexcept { return strumOn; }

    /** Puts controller 123 on every channel, 16 down to 1, at sample 0 before the block's own
        events, so that notes starting at sample 0 survive it. scratch is any spare buffer. */
    static void prependAllNotesOff (juce::MidiBuffer& midi, juce::MidiBuffer& scratch);

private:
    void readSettings (const Settings& settings) noexcept;
    bool isNoteHeld (int note) const noexcept;
    /** Ends every strum of note, on each channel it was played on. */
    void endStrums (juce::MidiBuffer& out, int note, juce::uint8 velocity, int samplePosition) noexcept;
    void resetIfPending (juce::MidiBuffer& midi) noexcept;
    int pickIndex (int held, int oldZone, int newZone) noexcept;

    double sampleRate = 0.0;
    juce::MidiKeyboardState keyboardState;
    juce::AbstractFifo wheelFifo{fifoSize};
    std::array<float, fifoSize> wheelValues{};
    FixedList<HeldNote, maxHeldNotes> heldNotes;
    bool strumOn = false;
    std::atomic<int> resetPending{0};
    /** Per MIDI channel and note: note-ons sent and not yet released. The wheel strums on its
        own channel, which need not be the key's. */
    std::array<std::array<std::uint8_t, 128>, numMidiChannels> strummedCounts{};
    float lastWheel = 0.0f;
    // Sample times run in 64 bits: a strum left on for hours must not wrap.
    std::int64_t blockStart = 0;
    std::int64_t eventTime = 0;
    std::int64_t lastWheelEventTime = 0;
    int direction = upDown;
    int stepCounter = 0;
    float inputVelocityAmount = 0.0f;
    float modVelocityAmount = 0.0f;
    juce::MidiBuffer output;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordStrum)
};
