#pragma once

#include "core/MidiChannelSet.h"
#include "core/ParameterSmoother.h"
#include "core/RyxModulationSourceValue.h"
#include "core/UserFileWriter.h"
#include "synth/FilterBlockData.h"
#include "synth/HeldNoteStack.h"
#include "synth/RyxSamplerOscData.h"
#include "synth/RyxWavetableOscData.h"
#include "synth/SharedWavetables.h"
#include "synth/SynthParameters.h"
#include "synth/modulation/MatrixTree.h"
#include "synth/modulation/RyxModulationMatrix.h"

#include <array>
#include <atomic>
#include <functional>
#include <limits>
#include <memory>

class RyxSound;
class RyxVoice;

/** The synthesiser: everything its 32 voices share. It allocates voices to notes (poly within
    the voice limit, or one voice moved from note to note in mono play with glide and legato),
    keeps the held keys, the pitch-bend and mod-wheel values, the per-block data of the six
    oscillators and two filter slots that the block controls fill, the oscillator files and the
    tables requested for them, the two matrix documents and the two global matrices.

    Threads: note handling and rendering run on the audio thread under the synthesiser lock (the
    framework's). The file operations run on the message thread, or on the thread that restores
    a plug-in state. A loaded table is delivered on its loading thread (or at once on the
    requesting thread): it is published in the oscillator data for voices that start later and
    posted to the engines of the sounding voices, whom the delivery fetches one at a time under
    the synthesiser lock; the engines swap it in at their next block. Table listener operations
    are never called with the synthesiser lock held (a delivery takes that lock while its table
    holds its own listener lock). */
class RyxSynth : public juce::Synthesiser,
                 public RyxWavetable::Listener,
                 public RyxSamplerTable::Listener,
                 public juce::ChangeListener
{
public:
    static constexpr int numOscillators = SynthParameters::numOscillators; // of each kind
    static constexpr int numSlots = SynthParameters::numSlots;
    static constexpr int numFilters = SynthParameters::numFilters;
    static constexpr int numLfos = SynthParameters::numLfos;
    static constexpr int maxVoices = 32;
    static constexpr int pitchBendRampLength = 1024;
    static constexpr int wheelSourceRampLength = 2048;
    static constexpr int initialPitchBendSize = 512;
    static constexpr int minimumSubBlock = 32;

    /** Told after an oscillator's file was set, with its slot (0-2 main, 3-5 sampler). */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void oscFileChanged (int slot, const juce::String& path) = 0;
    };

    /** settings: the instrument's settings file ("noteOptim" is followed). */
    explicit RyxSynth (juce::PropertiesFile& settings);
    ~RyxSynth() override;

    /** Takes the handles of everything the synthesiser reads, and binds the oscillator and filter
        block data to their records. Message thread, once, after the parameters exist and before any voice is
        added or any block renders. */
    void bindParameters (const SynthParameters& view);
    const SynthParameters& getParameters() const noexcept { return parameters; }

    /** Deletes the voices and the global matrices while everything they point at (the
        parameters, the external sources) still exists; the owner calls this first in its
        destructor. Message thread. */
    void releaseVoicesAndMatrices();

    /** Added once; told last added first. Message thread. */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    //==============================================================================================
    // Note handling (audio thread, under the synthesiser lock; allNotesOff also from the state
    // reader on the message thread)
    void noteOn (int midiChannel, int midiNoteNumber, float velocity) override;
    void noteOff (int midiChannel, int midiNoteNumber, float velocity, bool allowTailOff) override;
    /** Ends the notes of a channel (every channel for 0) and forgets its held keys; unlike the
        framework's, it leaves every channel's pedals as the player holds them. */
    void allNotesOff (int midiChannel, bool allowTailOff) override;
    void handlePitchWheel (int midiChannel, int wheelValue) override;
    void handleController (int midiChannel, int controllerNumber, int controllerValue) override;
    /** Lifting the pedal ends only the voices it held whose keys are up and that the sustain
        pedal does not hold, as the sustain pedal's release does. */
    void handleSostenutoPedal (int midiChannel, bool isDown) override;
    void handleSustainPedal (int midiChannel, bool isDown) override;
    void handleAftertouch (int midiChannel, int midiNoteNumber, int aftertouchValue) override;
    /** Whether the sustain pedal of a channel (1-16) is down. */
    bool isSustainPedalDown (int midiChannel) const noexcept;

    /** The pitch wheel at w (-1 .. 1): the bend ratio's target over "bendRange" semitones and the
        "Pitch Bend" source, each ramped from the start of the next block. The "pitchWheel"
        parameter's way in, from any thread: the ramps belong to the audio thread, so the value
        is handed over through an atomic (the MIDI wheel starts its ramps itself). */
    void applyPitchWheel (float w) noexcept { pendingPitchWheel.store (w); }
    /** The mod wheel at v (0 .. 1): the "Mod Wheel" source, ramped; handed over the same way. */
    void applyModWheel (float v) noexcept { pendingModWheel.store (v); }

    /** A block that renders nothing (the processor is bypassed) still lets keys go up and
        follows the player's hands: every event but a note-on is applied (note-offs, pedals,
        wheels, controllers, pressure, all-notes-off), and every voice whose key is up and that no
        pedal holds stops at once, since its tail could only sound after the bypass. */
    void endNotesWithoutRendering (const juce::MidiBuffer& midi);

    /** A voice that started a note records its key (and the velocity it was struck with). */
    void noteStarted (int note, float velocity, int midiChannel) noexcept;

    /** The voice whose note started last, for the editor's displays; may be null. Any thread. */
    RyxVoice* getNewestStartedVoice() const noexcept { return newestStartedVoice.load(); }
    RyxVoice* getRyxVoice (int index) const;
    /** The block data of oscillator slot 0-5. */
    RyxOscData& getOscData (int slot)
    {
        if (slot < numOscillators)
            return wavetableOscData[(size_t) slot];
        return samplerOscData[(size_t) (slot - numOscillators)];
    }
    /** The synthesiser lock (the framework's). */
    const juce::CriticalSection& getLock() const noexcept { return lock; }

    //==============================================================================================
    /** prepareToPlay: the playback rate, the bend buffer, every voice and the global matrices. */
    void prepare (double sampleRate, int maximumBlockSize);
    /** One block on the audio thread, after the block controls ran: the pitch bend, the LFO phase
        requests, the global matrices, then the notes of midi and the voices, added into buffer.
        Nothing renders before prepare() gave a sample rate. */
    void process (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi, int numSamples);

    // Per block, on the audio thread before the voices render (process)

    /** Fills the per-sample pitch-bend ratio of the block. */
    void renderPitchBend (int numSamples);
    /** Asks the first voice that updates each LFO in this block to publish its phase. */
    void requestLfoPhaseCapture() noexcept;
    /** Releases every note (with tail-off) when the count goes down. */
    void setVoiceLimit (int newLimit);
    /** Releases every note (with tail-off) when mono play is switched on. */
    void setMonoMode (bool shouldBeMono);

    //==============================================================================================
    // Table delivery (a table's loading thread, or the thread that requested it)
    void wavetableLoaded (RyxWavetable* table) override;
    void sampleLoaded (RyxSamplerTable* sample) override;
    /** The settings' "noteOptim" (message thread). */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    //==============================================================================================
    // Oscillator files (message thread, or the thread that restores a state)
    void loadWavetable (int oscillator, const juce::String& path);
    void loadSubOscWave (int oscillator, const juce::String& path);
    void loadSamplerSample (int oscillator, const juce::String& path);
    /** Loads every main oscillator's table again, from outside any "HD" folder, after the HD
        mode changed. */
    void reloadWavetablesForHdMode();
    /** "Reset": the default table and every parameter of the oscillator but "filterBypass" at
        its default, told to the host. */
    void initMainOscillator (int oscillator);
    /** "Copy to": the channel (but "filterBypass"), the oscillator's own parameters and files. */
    void copyOscillator (int from, int to, bool sampler);
    /** Copies the file of a slot into the user's "Imported" folder and loads the copy; a failed
        copy keeps the slot's file and says why. */
    UserFileWriter::Result copyOscFileToUserFolder (int slot);

    /** The synthesiser's part of the plug-in state: the three file lists as attributes of the
        state's "pluginParameters" element, relative to the shared data folder. */
    void writeOscFileLists (juce::XmlElement& pluginParameters) const;
    void readOscFileLists (const juce::XmlElement& pluginParameters);

    //==============================================================================================
    /** The owner's preset-modified callback, called after any oscillator file was set. */
    std::function<void()> onOscFileChanged;
    juce::AudioFormatManager formatManager;
    RyxSound* sound = nullptr;
    juce::PropertiesFile& settings;

    std::array<bool, numLfos> lfoPhaseCaptureRequested{};
    /** Phase (0 .. 1) of each LFO, taken from the first voice rendered in the last block. */
    std::array<float, numLfos> sharedLfoPhases{};

    bool monoMode = false;
    int voiceLimit = maxVoices;
    bool legatoMode = false;
    std::atomic<bool> noteOptim{false};
    bool alwaysGlide = false;
    float glideTimeMs = 0.0f;
    HeldNoteStack heldNotes;
    int lastNote = -1;
    bool hdMode = false;

    /** The file each oscillator plays. Written under filesLock: a host restores a state on its
        own thread while the message thread may load a sub wave. Other threads read oscFile(). */
    std::array<juce::String, numOscillators> mainOscsFiles, samplerOscsFiles, subOscsFiles;
    /** The file of slot 0-2 (wavetable oscillators) or 3-5 (samplers); empty outside. */
    juce::String oscFile (int slot) const;
    /** The usable factory sub waves in sub-type order; "subType" picks one by index. */
    juce::StringArray subWaveFiles;
    juce::StringArray mainOscFolders, samplerOscFolders;

    std::array<RyxWavetableOscData, numOscillators> wavetableOscData;
    std::array<RyxSamplerOscData, numOscillators> samplerOscData;
    std::array<FilterBlockData, numFilters> filterBlocks;

    MatrixTree::Ptr macroMatrixTree, modMatrixTree;
    /** The global pair, made and filled by the owner. */
    std::unique_ptr<RyxModulationMatrix> macroMatrix, modMatrix;

    ParameterSmoother pitchBendRatio;
    /** The bend ratio did not move in this block. */
    bool pitchBendConstant = false;
    juce::AudioBuffer<float> pitchBendBuffer{1, initialPitchBendSize};
    /** Wheel positions 0 .. 1 for the keyboard panel: written by the audio thread, read by the
        editor (a panel copies them into its own values on its timer). */
    std::atomic<float> pitchWheelPosition{0.5f}, modWheelPosition{0.0f};
    RyxModulationSourceValue modWheelSource{"Mod Wheel", "Mod Wheel", true};
    RyxModulationSourceValue pitchBendSource{"Pitch Bend", "Pitch Bend", true};

protected:
    /** Sounding voices render two at a time where they can, so that their filters share
        registers; each voice's sound and the order they are added in stay as one at a time. */
    void renderVoices (juce::AudioBuffer<float>& output, int startSample, int numSamples) override;
    using juce::Synthesiser::renderVoices;
    juce::SynthesiserVoice* findFreeVoice (juce::SynthesiserSound* soundToPlay, int midiChannel,
                                           int midiNoteNumber, bool stealIfNoneAvailable) const override;
    juce::SynthesiserVoice* findVoiceToSteal (juce::SynthesiserSound* soundToPlay, int midiChannel,
                                              int midiNoteNumber) const override;

private:
    void startPitchWheel (float w);
    void moveModWheel (int midiChannel, int controllerValue);
    /** Reset-all-controllers on a channel: the wheels it moved back to rest, its pressures to 0,
        its pedals up. */
    void resetControllers (int midiChannel);
    /** Starts the ramps of wheel values handed over since the last block (audio thread). */
    void takePendingWheels();

    /** The last mod-wheel value each MIDI channel sent (the pitch wheel's are the framework's). */
    std::array<int, 16> lastModWheelValues{};
    /** Channels whose sustain pedal is down; the framework keeps its own to itself. */
    MidiChannelSet sustainPedalChannels;
    /** Channels whose sostenuto pedal caught the mono voice: it keeps that hold when it moves to
        another channel's key and back to one of theirs. */
    MidiChannelSet monoSostenutoChannels;

    /** Wheel values from outside the audio thread; NaN: none waiting. */
    std::atomic<float> pendingPitchWheel{std::numeric_limits<float>::quiet_NaN()},
        pendingModWheel{std::numeric_limits<float>::quiet_NaN()};

    void monoNoteOn (RyxVoice& voice, int midiChannel, int note, float velocity);
    void monoNoteOff (bool releasedTheNewest, float velocity, bool allowTailOff);
    /** Mono play: the voice goes back to the newest key still held (callers check one is). */
    void moveBack (RyxVoice& voice);
    /** The mono voice now sounds for a key that is down: the key's channel, its pedal. */
    void takeKey (RyxVoice& voice, int note, int midiChannel);
    /** The framework's note-off, for the key each voice sounds for (a mono move changes it). */
    void releaseKey (int midiChannel, int note, float velocity, bool allowTailOff);
    void legatoHandover (RyxVoice& started);
    RyxVoice* firstActiveVoice() const;
    void addStartedVoice (RyxVoice* voice);
    void removeStartedVoice (RyxVoice* voice);

    // One oscillator slot's delivery: the oscillator data, then every sounding voice's engine.
    void deliverMainTable (int oscillator, RyxWavetable* table);
    void deliverSubTable (int oscillator, RyxWavetable* table);
    void deliverSample (int oscillator, RyxSamplerTable* sample);
    template <typename Fn>
    void forEachActiveVoice (Fn&& fn);

    void tellFileChanged (int slot, const juce::String& path, bool tellListeners);
    /** The steps every loader shares: record the path, tell, request the table, listen for it. */
    template <typename TableType, typename MakeTable, typename DeliverNone>
    void setOscFile (juce::String& entry, juce::ReferenceCountedObjectPtr<TableType>& request,
                     const juce::String& path, int slot, bool tellListeners, MakeTable&& makeTable,
                     DeliverNone&& deliverNone);
    void listenUntilLoaded (RyxWavetable* table);
    void listenUntilLoaded (RyxSamplerTable* sample);
    /** Replaces a requested table; the old one stops being listened to. */
    template <typename TableType>
    juce::ReferenceCountedObjectPtr<TableType> exchangeRequest (
        juce::ReferenceCountedObjectPtr<TableType>& request, TableType* table);

    SynthParameters parameters;
    juce::Array<Listener*> listeners;
    /** The tables last requested per slot; guarded by requestLock, which is also held through a
        delivery into the oscillators and the voices (taken after a table's own delivery lock,
        before the synthesiser lock). No audio-thread code and no table listener operation is ever
        called under it. */
    juce::CriticalSection requestLock;
    /** Guards the file entries; taken before requestLock and the synthesiser lock, never on the
        audio thread or by a table's loading thread. */
    juce::CriticalSection filesLock;
    std::array<RyxWavetable::Ptr, numOscillators> mainTables, subTables;
    std::array<RyxSamplerTable::Ptr, numOscillators> samplerTables;

    /** Voices in note-on order, newest last (audio thread); the newest is published for displays. */
    std::array<RyxVoice*, maxVoices> startedVoices{};
    int numStartedVoices = 0;
    std::atomic<RyxVoice*> newestStartedVoice{nullptr};

    SharedWavetables::User sharedWavetables;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxSynth)
};

/** Gives destination the values of source's channel parameters but "filterBypass" (the host is
    not told). */
void copyOscMixerParameters (const OscMixerParameters& destination, const OscMixerParameters& source);
