#pragma once

#include "plugin/RyxAudioProcessor.h"

#include <array>

/** What a player expects at the end of every block: a key held sounds. It follows the keys and
    pedals of two MIDI streams, the player's (for the arpeggiator) and what reached the
    synthesiser (the chord notes, the step notes), and reads the voices and the arpeggiator's keys
    from their state, not from the audio:
    - mono: the first sounding voice is not released, its amplitude envelope neither in release
      nor finished (or a fade is about to start its note), and it sounds or glides to the newest
      key down, or with none down, to the last one while the sustain pedal holds it;
    - poly: every key down or held by a pedal has such a voice;
    - the arpeggiator on, chord memory off: it holds every key down or held by the sustain pedal.
    A key that something cut by design is left out until it is struck again: an all-notes-off or
    all-sound-off on its channel, mono switched, a program change, a stolen voice (taken to be
    possible in a block where more notes started than free voices were left), and for the
    arpeggiator its own switch, chord memory's and a chord preset. Under either bypass a note-on
    starts no note. Message thread, between blocks. */
class HeldKeyCheck
{
public:
    HeldKeyCheck();

    /** Nothing held, no pedal down (a new script). */
    void reset();
    /** The synthesiser's keys are cut by design. */
    void cutSynthKeys();
    /** The arpeggiator's keys are cut by design. */
    void cutArpeggiatorKeys();

    /** Before a block: how many voices were busy for the stealing bound. */
    void beforeBlock (const RyxSynth& synth);
    /** After it: the player's MIDI and what reached the synthesiser; bypassed: no note started. */
    void afterBlock (const juce::MidiBuffer& played, const juce::MidiBuffer& reachedSynth, bool bypassed);
    /** Empty when every held key sounds, else what does not. */
    juce::String check (RyxAudioProcessor& processor);

private:
    struct Key
    {
        bool down = false;
        /** Released while its channel's sustain pedal was down. */
        bool sustained = false;
        /** Held when the sostenuto pedal of its channel went down. */
        bool caught = false;
        /** When it was struck last, counting note-ons. */
        juce::int64 struck = 0;
    };

    /** The keys and pedals one MIDI stream leaves. */
    class Keys
    {
    public:
        void follow (const juce::MidiMessage& message, bool startsNotes);
        void cut (int channel, int note);
        void cutChannel (int channel);
        void cutAll();
        const Key& at (int channel, int note) const { return keys[(size_t) channel - 1][(size_t) note]; }
        /** The newest key down: channel and note, channel 0 for none. */
        std::pair<int, int> newestDown() const;

        /** The key the mono voice sounds for: the newest down while one is; channel 0 before any. */
        std::pair<int, int> monoKey{0, 0};

    private:
        Key& key (int channel, int note) { return keys[(size_t) channel - 1][(size_t) note]; }
        void liftSustain (int channel);

        std::array<std::array<Key, 128>, 16> keys{};
        std::array<bool, 16> sustain{}, sostenuto{};
        juce::int64 strikes = 0;
    };

    juce::String checkMono (const RyxSynth& synth) const;
    juce::String checkPoly (const RyxSynth& synth);
    juce::String checkArpeggiator (const RyxAudioProcessor& processor) const;

    Keys synthKeys, playedKeys;
    int busyVoices = 0, notesStarted = 0;
};
