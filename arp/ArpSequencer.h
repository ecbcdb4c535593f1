#pragma once

#include "arp/ArpModulationSource.h"
#include "arp/ArpNoteList.h"
#include "arp/ArpNoteStore.h"
#include "core/BoolParameter.h"
#include "core/FloatParameterMod.h"
#include "core/FloatParameterPercentage.h"
#include "core/HostPosition.h"
#include "core/IntParameter.h"
#include "core/MidiChannelSet.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <atomic>
#include <memory>

/** The arpeggiator: a step sequencer that turns the keys held on the MIDI input into a stream of
    step notes on MIDI channel 1, in time with the host or its own tempo.

    It holds its nine parameters, the note store (pattern document and step grid), the velocity
    and modulation lanes with their document, and its two modulation sources. Built, edited, saved
    and restored on the message thread; processBlock runs on the audio thread, owns the note lists
    and the clock, takes no lock and allocates nothing. The editor follows it through its change
    messages (held keys, steps) and reads heldNoteCount and currentStep. */
class ArpSequencer : public juce::ChangeBroadcaster, public juce::ValueTree::Listener
{
public:
    static constexpr int numBars = 4;
    static constexpr int stepsPerBar = 16;
    static constexpr int numSteps = ArpNoteStore::numSteps;
    static constexpr int numRows = ArpNoteStore::numRows;
    static constexpr int numOctaves = ArpNoteStore::numOctaves;
    static constexpr int pageLength = 16;
    /** The starting velocity of every step: the float nearest to 100/127. */
    static constexpr float defaultStepVelocity = 100.0f / 127.0f;
    /** A step note never sounds shorter than this, in seconds. */
    static constexpr double minimumNoteSeconds = 0.01;

    /** Builds the sequencer, makes its parameters (added to owner, next in host order) and its
        two documents. */
    explicit ArpSequencer (juce::AudioProcessor& owner);
    ~ArpSequencer() override;

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    /** The host's rate; the lanes' ramps end (a new step value takes effect at once) and the
        held keys are forgotten. Between blocks. */
    void prepareToPlay (double newSampleRate);

    /** The block's arpeggiator stage: takes the keys, the sustain pedal and all-notes-off out of
        midi, runs the step clock and writes the step notes and their due note-offs back into it,
        with every other event at its own position. Off, it only ends its own notes once and follows
        the sustain pedal as it passes. The play head may be null: the last position it reported
        is used again. Audio thread. */
    void processBlock (juce::MidiBuffer& midi, int numSamples, juce::AudioPlayHead* playHead);

    /** Appends the sequencer's state to parent: "ArpPreset" (the preset file relative to the
        presets folder), "NoteEntries", "Parameters" (plain values by ID), "modulationDataTree". */
    void writeState (juce::XmlElement& parent) const;
    /** Takes the state back from element's children; ignored while the preset is locked unless
        forced. Message thread. */
    void readState (const juce::XmlElement& element, bool force);

    juce::ChangeBroadcaster stateBroadcaster;

    BoolParameter* hostSyncParameter = nullptr;
    IntParameter* sequenceLengthParameter = nullptr;
    IntParameter* noteOrderParameter = nullptr;
    BoolParameter* retriggerParameter = nullptr;
    FloatParameterPercentage* gateLengthParameter = nullptr;
    BoolParameter* holdParameter = nullptr;
    FloatParameter* bpmParameter = nullptr;
    IntParameter* beatValueParameter = nullptr;
    FloatParameterMod* swingParameter = nullptr;

    juce::StringArray noteOrderNames, beatValueNames;
    juce::AudioProcessor& processor;
    juce::Array<PluginParameter*> arpParameters;
    juce::File presetFile;

    /** For the editor: the step last fired and the number of keys the arpeggio plays. */
    std::atomic<int> currentStep{0};
    std::atomic<int> heldNoteCount{0};

    bool holdWasOn = false;
    /** Mirror of "ArpOnOff", set by the processor's reaction (any thread). */
    std::atomic<bool> enabled{false};
    /** 1 asks the next block to end every arpeggiator note; set from the message thread, taken
        by the audio thread with a compare-and-exchange so that a request is never lost. */
    std::atomic<int> resetPending{0};
    bool running = true;
    double sampleRate = 0.0;

    juce::Array<float> stepVelocities;
    juce::ValueTree modulationDataTree{"modulationDataTree"};
    std::array<std::unique_ptr<ArpModulationSource>, 2> modulationSources;
    /** Length of one step in whole notes, per beat value. */
    juce::Array<double> beatValues;
    ArpNoteStore noteStore;
    juce::File presetsFolder;
    bool presetLocked = false;

    // The clock and the note lists: audio thread (and prepareToPlay) only.
    HostPosition positionInfo;
    double position = 0.0, previousPosition = 0.0, hostPpq = 0.0;
    /** Samples processed while on: the time base of the queued note-offs. */
    juce::int64 sampleCounter = 0;
    bool transportRunning = false, wasPlaying = false, keyStarted = false;
    bool releasing = false, startPending = false;
    /** MIDI channels whose sustain pedal is down. */
    MidiChannelSet sustainChannels;
    /** The notes the arpeggio plays, ascending. */
    ArpNoteList heldNotes;
    /** The keys down, each once, in press order, and those their pedal holds; a key is a channel
        and a note (keyOf). */
    ArpNoteList pressedNotes;
    /** Keys released while their channel's pedal was down. */
    ArpNoteList sustainedNotes;

    /** One number for the key of note on channel (1-16). */
    static constexpr int keyOf (int channel, int note) noexcept { return (channel - 1) * 128 + note; }
    static constexpr int noteOfKey (int key) noexcept { return key % 128; }
    static constexpr int channelOfKey (int key) noexcept { return key / 128 + 1; }
    /** Step notes started since the list was last emptied. */
    ArpNoteList soundingNotes;

private:
    struct PendingNoteOff
    {
        int note = 0;
        juce::int64 samplePosition = 0;
    };

    /** The parameter values of one block. */
    struct BlockValues
    {
        float gate = 1.0f;
        int order = 0;
        int length = 1;
        double bpm = HostPosition::fallbackBpm;
        double stepScale = 1.0;
        double swing = 0.5;
        bool hostSync = true, retrigger = false, hold = false;
    };

    void createParameters();
    /** The three lanes back to their start values (0, 0 and the default step velocity). */
    void resetModulationData();

    // The engine, audio thread.
    /** Off: keeps up with the sustain pedal (and reset-all-controllers) as it passes. */
    void followPedalWhileOff (const juce::MidiBuffer& midi);
    /** Switched off: the pedals the arpeggiator took while on are pressed again for the
        synthesiser at sample 0 of midi, where the player holds them down (nothing is copied:
        the audio thread allocates nothing). */
    void handPedalsToSynth (juce::MidiBuffer& midi);
    void splitInput (const juce::MidiBuffer& midi);
    BlockValues readBlockValues (juce::AudioPlayHead* playHead);
    void handleInputEvent (const juce::MidiMessage& message, const BlockValues& values);
    void runSamples (juce::MidiBuffer& midi, int numSamples, const BlockValues& values);
    void fireStep (juce::MidiBuffer& midi, int sample, double stepPosition, const BlockValues& values);
    void pressNote (int channel, int noteNumber, const BlockValues& values);
    void releaseNote (int channel, int noteNumber, const BlockValues& values);
    bool isPressed (int noteNumber) const noexcept;
    /** An all-notes-off on channel: its keys are forgotten, the others play on. */
    void forgetKeysOf (int channel, int samplePosition);
    void playStepNote (juce::MidiBuffer& out, int samplePosition, int row, int octaveColumn,
                       double durationSeconds, float velocity, int order);
    void endSoundingNotes (juce::MidiBuffer& midi, int samplePosition);
    void writeDueNoteOffs (juce::MidiBuffer& midi, int numSamples);
    double swingSignal (int sample, const BlockValues& values) const;

    juce::MidiBuffer arpInput, passThrough;
    std::array<PendingNoteOff, 128> pendingNoteOffs;
    int numPendingNoteOffs = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArpSequencer)
};
