#pragma once

#include "chords/ChordDictionary.h"
#include "chords/ChordMap.h"
#include "chords/ChordStrum.h"
#include "core/BoolParameter.h"
#include "core/FloatParameter.h"
#include "core/IntParameter.h"
#include "core/MessageThreadRelay.h"
#include "core/UserFileWriter.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

/** The chord-memory device: a MIDI transformer on the audio thread that replaces each incoming
    note by a stored chord. In single mode one chord stored against the root (note 60) plays moved
    by the input note's distance from the root; in multi mode every input note may have a chord of
    its own, and notes without one pass. In learn mode the notes played become the chord of the
    current input note. Its strum plays the resulting notes from the mod wheel.

    Threads: the block step runs on the audio thread under the device lock. Edits, state and
    presets come from the message thread (or the host's state thread) and hold the lock only
    while they touch the chords, never across a file access. Keyboard callbacks never take the
    lock from outside the block step: the followed keyboard's notes are queued for the next block
    and the root keyboard's clicks are finished on the message thread, so no keyboard lock is ever
    held while waiting for the device lock. Chord names are made on the message thread. */
class CMDProcessor : public juce::MidiKeyboardState::Listener,
                     public juce::ChangeBroadcaster,
                     public PluginParameter::Listener
{
public:
    static constexpr int defaultNote = 60;
    using Chord = ChordMap::Chord;

    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** The device's chord preset was replaced by a load (its full path, empty for none). */
        virtual void cmdPresetChanged (const juce::String& presetPath) = 0;
    };

    explicit CMDProcessor (juce::MidiKeyboardState& keyboardToFollow);
    ~CMDProcessor() override;

    /** Creates the device's five parameters, adding each to processor (next in host order), and
        starts listening to the multi-mode switch. Called once, right after construction. */
    void createParameters (juce::AudioProcessor& processor);
    /** The parameter whose moves the strum plays (0..1 normalised); read at the start of every
        block, so the strum's queue is only ever written by the audio thread. */
    void followModWheel (const PluginParameter* wheel);

    void prepareToPlay (double sampleRate) { strum.prepareToPlay (sampleRate); }

    /** Audio thread: transforms the block's MIDI in place, then runs the strum. */
    void processNextMidiBuffer (juce::MidiBuffer& midi, int numSamples);

    //==============================================================================================
    // Edits, from the panels and the learn path. Each sends a change message.

    /** Stores notes as the chord of the current input note (multi mode; an empty list removes
        it) or as the single-mode chord. Notes taken out of a sounding chord end next block. */
    void setChordOfCurrentInputNote (const juce::Array<int>& notes);
    /** Makes note current; 128 and above wrap to 0, below 0 to 127. */
    void selectInputNote (int note);
    void transposeChords (int semitones);
    void transposeInputNotes (int semitones);
    void setLearning (bool shouldLearn);

    /** Input notes with a chord, in map order; empty while the device is off or in single mode. */
    juce::Array<int> getMappedInputNotes() const;
    juce::Array<int> getChordOfInputNote (int inputNote) const;
    juce::Array<int> getSingleChord() const;
    int getCurrentInputNote() const;
    juce::String getChordName() const;
    bool isMultiMode() const { return multiModeParam != nullptr && multiModeParam->isOn(); }

    /** The single-mode chord as played by inputNote: chord moved by inputNote - root, kept within
        0..127, or chord itself for the root. */
    static juce::Array<int> chordForInputNote (int root, const juce::Array<int>& chord, int inputNote);

    //==============================================================================================
    // State and chord presets.

    /** Writes the state form into target: "CMDPreset" when the preset file exists, one
        "InputNote" per mapped input note, "SingleMode", and the attribute "MultiOn". */
    void writeState (juce::XmlElement& target) const;
    /** Replaces the chords and the mode from source; ignored while the preset is locked unless
        forced. Ends every sounding note at the next block. */
    void readState (const juce::XmlElement& source, bool force);
    static void writeNoteListElement (juce::XmlElement& parent, int value, const juce::Array<int>& notes,
                                      const juce::String& tag);

    /** Loads a chord preset (any root element), lock or not; false, changing nothing, when the
        file is missing, a folder or not XML. */
    bool loadPresetFile (const juce::File& file);
    /** Writes the state into file under the root "Preset"; says why when it could not be written. */
    UserFileWriter::Result savePresetFile (const juce::File& file) const;

    /** The chord page's preset lock: while on, loaded sounds and states keep the chords and the
        mode (the loader leaves the mode parameter alone). */
    void setPresetLocked (bool locked);

    void setPresetFile (const juce::File& file);
    juce::File getPresetFile() const;

    /** Sends a change message from the message thread, whatever thread asks (a message posted
        from the audio thread could wait on the message queue's lock). */
    void notifyChanged();

    void addListener (Listener* l) { listeners.addIfNotAlreadyThere (l); }
    void removeListener (Listener* l) { listeners.removeFirstMatchingValue (l); }
    /** Tells every listener, the last registered first, the current preset's path. */
    void sendPresetChanged();

    //==============================================================================================
    void handleNoteOn (juce::MidiKeyboardState* source, int midiChannel, int midiNoteNumber,
                       float velocity) override;
    void handleNoteOff (juce::MidiKeyboardState* source, int midiChannel, int midiNoteNumber,
                        float velocity) override;
    void parameterChanged (PluginParameter* parameter, double newValue, double oldValue) override;

    juce::MidiKeyboardState& processorKeyboardState;
    /** Behind the page's chord keyboard; follows the MIDI input while learning. */
    juce::MidiKeyboardState mappingKeyboardState;
    /** Behind the page's input keyboard: its clicks join the MIDI stream. */
    juce::MidiKeyboardState rootKeyboardState;

    IntParameter* strumDirectionParam = nullptr;
    FloatParameter* strumInputVelocityParam = nullptr;
    FloatParameter* strumModVelocityParam = nullptr;
    BoolParameter* strumOnParam = nullptr;
    BoolParameter* multiModeParam = nullptr;

    /** The device lock (recursive); the panels hold it to read the chords. */
    juce::CriticalSection lock;

    /** Switched by "CmdActive". */
    std::atomic<bool> on{false};
    /** The next block starts with all notes off on every channel and forgets the held inputs. */
    std::atomic<int> allNotesOffPending{0};
    /** Written by the panels through setLearning(). */
    std::atomic<bool> learning{false};
    /** Set by the processor before every block: the arpeggiator or mono play is on. */
    bool arpOrMonoActive = false;
    /** Set by the chord page: a loaded sound keeps the chords and the mode. */
    std::atomic<bool> presetLocked{false};

    const int singleRoot = defaultNote;
    const juce::File presetsFolder;
    ChordStrum strum;

    /** The processor's preset-modified mark, called when a stored chord changes (possibly on the
        audio thread). */
    std::function<void()> onChordsChanged;

private:
    struct KeyEvent
    {
        int note = 0;
        bool down = false;
    };
    /** A key held on the input: the same note on two channels is two keys. */
    struct HeldKey
    {
        int channel = 1;
        int note = 0;
        bool operator== (const HeldKey& other) const noexcept
        {
            return channel == other.channel && note == other.note;
        }
    };
    static constexpr int maxHeldKeys = 16 * 128;
    static constexpr int keyQueueSize = 1024;
    static constexpr int maxOtherHeldNotes = 256;
    /** Pending chord-name requests: none, clear, the single chord at the root, or (0..127) the
        chord of that input note. */
    static constexpr int noNameRequest = -1, clearNameRequest = -2, singleChordNameRequest = -3;
    /** What the block and keyboard callbacks leave to the message thread. */
    enum RelayedRequest
    {
        rootClickRequest,
        chordNameRequest,
        changeMessageRequest
    };

    void transformBlock (juce::MidiBuffer& midi, int numSamples);
    void addQueuedReleases();
    void handleEvent (const juce::MidiMessage& message, int samplePosition);
    bool hasChord (int inputNote) const;
    /** Whether a key held on channel sounds note: in its chord, or as itself when it has none.
        The key released is no longer held; a key on another channel sounds its notes there. */
    bool isShared (int note, int channel) const;
    bool isHeldOnChannel (int channel) const;
    bool isInputNoteHeld (int note) const;
    void sendNoteOn (int channel, int note, juce::uint8 velocity, int samplePosition);
    void countNoteOn (int channel, int note);
    /** The note-offs a key's release owes a note on its channel: none while another key on the
        channel still sounds it, else as many as were sent. */
    void endNote (int channel, int note, juce::uint8 velocity, int samplePosition);
    bool sharedChordContains (int heldInput, int note) const;
    /** Calls f with every note of inputNote's chord, in order (it must have one). */
    template <typename Fn>
    void forEachChordNote (int inputNote, Fn&& f) const
    {
        if (blockMulti)
        {
            for (const int n : *chordMap.find (inputNote))
                f (n);
        }
        else if (singleChord.isEmpty())
        {
            f (inputNote);
        }
        else
        {
            for (const int s : singleChord)
                f (s + inputNote - singleRoot);
        }
    }

    void takeKeyboardEvents();
    void queueKeyEvent (int note, bool down);
    void learnNoteOn (int note);
    void learnNoteOff (int note);
    void finishRootClick (int note);
    void storeChord (const Chord& notes);

    /** Names the chord a request describes: at once, or on the message thread when asked from
        the block. */
    void updateChordName (int request);
    void applyNameRequest (int request);
    void chordsChanged();
    void handleRelayedRequest (int request);
    bool insideBlock() const;

    juce::Array<Listener*> listeners;
    juce::MidiBuffer rootKeyboardEvents, outputEvents;
    ChordMap chordMap;
    FixedList<HeldKey, maxHeldKeys> heldInputNotes;
    /** Note-ons sent and not yet ended, per MIDI channel and note: a note two keys share goes
        out once for each. */
    std::array<std::array<juce::uint8, 128>, 16> sentNoteOns{};
    int currentInputNote = defaultNote;
    bool blockMulti = true; // the mode as of the block's start
    int lastPressedInput = -1, lastReleasedInput = -1; // inputs that went through a chord this block
    FixedList<int, Chord::capacity> learnedNotes;
    FixedList<int, Chord::capacity> pendingMultiReleases, pendingSingleReleases;
    Chord singleChord;
    FixedList<int, maxOtherHeldNotes> otherHeldNotes;
    ChordDictionary dictionary;
    juce::String chordName;
    juce::File presetFile;

    const PluginParameter* modWheelParam = nullptr;
    float lastQueuedWheel = 0.0f;

    // The followed keyboard's notes, queued by its callbacks (serialised by its own lock) for
    // the next block step.
    juce::AbstractFifo keyQueue{keyQueueSize};
    std::array<KeyEvent, keyQueueSize> keyEvents{};

    std::atomic<int> nameRequest{noNameRequest};
    std::atomic<int> pendingRootClick{-1};
    MessageThreadRelay relay{[this] (int request) { handleRelayedRequest (request); }};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CMDProcessor)
};
