#pragma once

#include "core/AudioBlockGate.h"
#include "core/HostPosition.h"
#include "core/KeptMidi.h"
#include "core/MacroManager.h"
#include "core/MessageThreadRelay.h"
#include "core/ModulationMacroParam.h"
#include "core/OffsetPlayHead.h"
#include "core/PeakMeterDSP.h"
#include "core/PluginPresetManager.h"
#include "core/PluginProcessor.h"
#include "core/RyxMidiLearn.h"
#include "core/SectionParameters.h"
#include "presets/PresetsList.h"
#include "synth/RyxSynth.h"
#include "synth/SynthBlockControls.h"
#include "synth/SynthParameterCreator.h"
#include "synth/modulation/RyxGEnv.h"

#include <array>
#include <atomic>
#include <memory>

class ArpSequencer;
class CMDProcessor;
class RyxFxProcessor;

/** The synthesiser processor the host talks to. Its constructor adds every parameter in host
    order (the sections, the instrument-wide parameters, the arpeggiator's and chord-memory
    device's, the effect chain's, the macros) and builds everything it owns: the synthesiser with
    its 32 voices, the three master graphical envelopes and the two global modulation matrices.
    Construction, destruction, state and program calls run on the message thread; prepareToPlay
    on the host's preparing thread; processBlock on the audio thread. Parameter reactions run on
    whichever thread changed the value; whatever must happen on the message thread (marking the
    preset as modified, loading a sub wave) is relayed there. */
class RyxAudioProcessor : public PluginProcessor,
                          public PluginParameter::Listener,
                          public PluginPresetManager::Listener,
                          public PresetsList::Listener,
                          public juce::ChangeListener,
                          public juce::ValueTree::Listener,
                          public juce::AudioProcessorListener,
                          public MacroManager::Listener
{
public:
    /** Follows the skin choice: the editor and its settings panel. Message thread. */
    class SkinListener
    {
    public:
        virtual ~SkinListener() = default;
        virtual void skinChanged (const juce::String& skinName, bool fromLayout) = 0;
        virtual void layoutChanged (const juce::String& layoutName) = 0;
        virtual void themeChanged (const juce::String& themeName) = 0;
        virtual void loadPresetsSkinsChanged (bool loadPresetsSkins) = 0;
    };

    RyxAudioProcessor();
    ~RyxAudioProcessor() override;

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    /** The host's bypass: the processor names no bypass parameter, so the VST3 wrapper adds one
        (a DAW's bypass button) and calls this while it is on. The block runs as with "bypass"
        on: nothing renders, and the keys released meanwhile end their notes. */
    using juce::AudioProcessor::processBlockBypassed;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** The block's control signals (also run by prepareToPlay with the largest block): the
        buffers first, then the controls. */
    void prepareBlockBuffers (int numSamples) { blockControls.ensureBufferSize (numSamples); }
    void updateBlockControls (int numSamples) { blockControls.update (numSamples); }
    double getTailLengthSeconds() const override { return tailSeconds; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    bool isBusesLayoutSupported (const BusesLayout& buses) const override;

    /** The host's program list: a fixed count over the preset database's visible list. */
    int getNumPrograms() override { return numPrograms; }
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;

    bool isBetaVersion() const override { return false; }
    int getBetaVersionNumber() const override { return 0; }
    /** What the parameters cannot carry: the layout, oscillator files, G-Envs, macro names, both
        matrices, the arpeggiator, the effect slots with their units, the chord memory and a CPU
        estimate. The same document is the host state and a sound preset. */
    void saveCustomStateToXml (juce::XmlElement& root) override;
    /** Reads it back with every voice stopped and the blocks kept out of the sound (they output
        silence and keep their MIDI); what a document lacks keeps its current state or takes its
        default. */
    void loadCustomStateFromXml (const juce::XmlElement& root) override;
    /** The load estimate written as "cpu", 0 to 100, from the quality weights of the settings. */
    int estimateCpuLoad() const;

    void parameterChanged (PluginParameter* parameter, double plainValue, double normalisedValue) override;
    void presetFileChanged (PluginPresetManager*, const juce::File&) override;
    void hasBeenModifiedChanged (PluginPresetManager*, bool) override {}
    void presetsListChanged (PresetsList*) override { updateProgramDisplay(); }
    void presetsListSorted (PresetsList*) override {}
    void currentPresetChanged (PresetsList*, OnePreset*) override { updateProgramDisplay(); }
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override
    {
        markPresetModified();
    }
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override { markPresetModified(); }
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override { markPresetModified(); }
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override { markPresetModified(); }
    void valueTreeParentChanged (juce::ValueTree&) override { markPresetModified(); }
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { markPresetModified(); }
    void audioProcessorChanged (juce::AudioProcessor*,
                                const juce::AudioProcessorListener::ChangeDetails&) override
    {
    }
    void macroNameChanged (MacroManager*, int, const juce::String&) override { markPresetModified(); }

    /** Marks the current preset as modified, unless a state or preset is being applied or it is
        marked already. The loader's listeners hear it on the message thread: from any other
        thread the mark is relayed there. */
    void markPresetModified();
    /** Hands what other threads relayed to the message thread over now (normally a timer does). */
    void deliverRelayedRequests() { relay.deliverPending(); }

    // The skin choice (message thread).
    void setTheme (const juce::String& newTheme);
    /** The skin chosen for this instance; an empty name returns to the theme. */
    void setLayout (const juce::String& newLayout);
    void addSkinListener (SkinListener* l) { skinListeners.addIfNotAlreadyThere (l); }
    void removeSkinListener (SkinListener* l) { skinListeners.removeFirstMatchingValue (l); }
    const juce::String& getTheme() const { return theme; }
    const juce::String& getLayout() const { return layout; }
    const juce::String& getActiveSkin() const { return activeSkin; }
    bool isActiveSkinFromLayout() const { return activeSkinFromLayout; }
    bool arePresetSkinsIgnored() const { return ignorePresetSkins; }
    int getNumSkinListeners() const { return skinListeners.size(); }

    // What the editor's voice count reads on the message thread, without a lock.
    /** Oscillator slot 0-5 passes solo and mute, by the rule the block applies. */
    bool isOscillatorActive (int slot) const;
    /** A wavetable oscillator's unison voices; 0 when below 1. */
    int getUnisonVoiceCount (int oscillator) const;
    /** A wavetable oscillator's sub sounds: its level is above 0, or it is modulated. */
    bool isSubOscillatorSounding (int oscillator) const;
    bool isSampleLoaded (int sampler) const;
    /** The voices notes may use ("poly"), 1 .. numVoices. */
    int getVoiceLimit() const;

    RyxMidiLearn& getMidiLearn() { return *midiLearn; }
    /** The mixer channel of oscillator slot 0-5 (three wavetable, then three sampler oscillators). */
    const OscMixerParameters& getOscMixerParameters (int slot) const { return synthParameters.mixer (slot); }
    PresetsList& getPresetsList() { return *presetsList; }

    /** The callback that objects changing the sound outside any parameter (oscillator files,
        insert order, chords, G-Env nodes) call after such an edit: markPresetModified(). */
    std::function<void()> makePresetModifiedCallback();

    /** The sound a new instance starts with, below the presets root's "Sound Presets". */
    static constexpr const char* firstFactoryPreset =
        "Factory/RYX 2 Factory/Leads/A Beautiful Dread Lead.SndPr";
    static constexpr const char* initPreset = "Factory/RYX 2 Factory/Templates/- INIT -.SndPr";
    static constexpr const char* defaultPreset = "Factory/RYX 2 Factory/Templates/Default.SndPr";
    static constexpr const char* soundPresetsFolder = "Sound Presets";

    static constexpr double tailSeconds = 100.0;
    static constexpr int numPrograms = 4096;
    static constexpr int numVoices = RyxSynth::maxVoices;
    static constexpr int numMacros = 4;
    /** The cutoff's centre (and default) when the setting "filterKnobCenter" is missing or unusable. */
    static constexpr float defaultFilterKnobCentre = SynthParameterCreator::defaultCutoffCentre;
    static constexpr const char* defaultTheme = "Default";

    /** Places of the envelope records. */
    enum EnvelopeRecord
    {
        ampEnvelope = SynthParameters::ampEnvelope,
        filterEnvelope = SynthParameters::filterEnvelope,
        firstModEnvelope = SynthParameters::firstModEnvelope,
        numEnvelopes = SynthParameters::numEnvelopes
    };

    juce::MidiKeyboardState keyboardState;
    /** The editor's parameter edits, recorded with the framework's limits; nothing offers undo. */
    juce::UndoManager undoManager;
    /** The synthesiser's parameters, bound to it once all exist. The records and parameters
        named below are these same handles. */
    SynthParameters synthParameters;
    std::array<OscParameters, SynthParameters::numOscillators>& oscParameters = synthParameters.oscillators;
    std::array<SamplerParameters, SynthParameters::numOscillators>& samplerParameters =
        synthParameters.samplers;
    std::array<FilterParameters, SynthParameters::numFilters>& filterParameters = synthParameters.filters;
    std::array<LfoParameters, SynthParameters::numLfos>& lfoParameters = synthParameters.lfos;
    std::array<EnvelopeParameters, numEnvelopes>& envelopeParameters = synthParameters.envelopes;
    /** The master graphical envelopes "G-Env 1" .. "G-Env 3", edited on the message thread. */
    juce::OwnedArray<RyxGEnv> gEnvs;

    BoolParameter* arpOnOff = nullptr;
    FloatParameter*& envDrift = synthParameters.envDrift;
    FloatParameter*& pitchDrift = synthParameters.pitchDrift;
    BoolParameter* eqActive = nullptr;
    BoolParameter* cmdActive = nullptr;
    std::array<ModulationMacroParam*, numMacros> macros{};
    BoolParameter*& legato = synthParameters.legato;
    BoolParameter*& slide = synthParameters.slide;
    FloatParameter*& portamento = synthParameters.portamento;
    FloatParameter* pitchWheel = nullptr;
    FloatParameter* modWheel = nullptr;
    IntParameter*& bendRange = synthParameters.bendRange;
    IntParameter*& poly = synthParameters.poly;
    BoolParameter*& mono = synthParameters.mono;
    IntParameter*& keytrackCenter = synthParameters.keytrackCenter;
    BoolParameter* bypass = nullptr;
    FloatParameter*& outGain = synthParameters.outGain;

    PeakMeterDSP outputMeterLeft, outputMeterRight;
    /** The MIDI wheels' positions (0 .. 1) for the editor's wheels: the audio thread stores them in
        the synthesiser's atomics, the message thread copies them in here. */
    juce::Value modWheelValue{0.0}, pitchWheelValue{0.5};
    FloatParameter* internalParam = nullptr;
    MacroManager macroManager;
    /** Left and right per oscillator slot: three wavetable, then three sampler oscillators. */
    std::array<PeakMeterDSP, 2 * SynthParameters::numSlots> oscillatorMeters;

    RyxSynth synth;
    std::unique_ptr<ArpSequencer> arp;
    juce::ValueTree noteEntries, modulationData;
    std::unique_ptr<CMDProcessor> cmd;
    std::unique_ptr<RyxFxProcessor> fx;
    /** The editor's pages and panels as the last editor left them, for the next one: memory
        only, never part of the state (message thread). */
    std::unique_ptr<juce::XmlElement> editorWindowsState;
    /** "none", then the filter models' names: the texts of every filter's type. */
    juce::StringArray filterTypeNames;
    /** Per sampler: the loop start as a position in the whole sample (0 .. 1), kept while its
        start and end move. Atomic: a host and the preset loader set them from their own threads. */
    std::array<std::atomic<float>, SynthParameters::numOscillators> samplerLoopStarts{};
    /** Blocks whose output held a sample that was not finite: they were made silent and the
        states that could hold it were cleared. */
    std::atomic<int> nonFiniteBlocks{0};
    /** True from the moment a sound, preset or state is asked for until it is applied, the
        reactions to it included: the blocks keep the MIDI they get meanwhile, and the first block
        after plays it, first and in order. A host that renders offline waits for it instead. */
    bool isSoundLoading() const;

    /** For test hosts only (the bundle's ryxHoldSoundLoads): while set, every state or preset
        load of the process waits, its voices stopped and the blocks kept out, until it is
        cleared; loadsHeldForTestHosts counts the loads waiting. */
    static std::atomic<bool> holdLoadsForTestHosts;
    static std::atomic<int> loadsHeldForTestHosts;

    /** The same, summed over every instance of the process. A host that loads the bundle sees
        only silence where the guard acted: a test host reads this through the bundle's
        diagnostic export (ryxNonFiniteBlockCount), so that a run which met a NaN still fails. */
    static std::atomic<int> nonFiniteBlocksInProcess;

private:
    /** What other threads relay to the message thread. */
    enum RelayedRequest
    {
        presetModifiedRequest,
        wheelsMovedRequest,
        firstSubWaveRequest // one per wavetable oscillator
    };

    /** Hands the synthesiser the handles it reads; after the last parameter, before the voices. */
    void bindSynthParameters();
    void createGlobalMatrices();
    void applySettings();
    void handleRelayedRequest (int request);
    void updateProgramDisplay();
    void tellSkinListeners (const std::function<void (SkinListener&)>& call);
    void setNotifyingHost (PluginParameter* parameter, float normalisedValue);
    void samplerPositionChanged (int sampler, PluginParameter* changed);
    void loadSubWave (int oscillator);

    /** A block from the host; bypassedByHost: the host's bypass is on. */
    void processHostBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, bool bypassedByHost);
    /** One block of at most the prepared size, through every stage. */
    void renderBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, bool bypassedByHost);
    /** A block larger than prepared, in parts of the prepared size: nothing grows on the audio
        thread, and the parts see the host's position moved on. */
    void renderInParts (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, bool bypassedByHost);
    /** The MIDI stages add events in place (chord notes, arpeggios, all-notes-off), which would
        grow a host's buffer with little room on the audio thread. A host keeps one buffer: it is
        handed our reserved storage once, in exchange for its own. */
    void giveHostMidiRoom (juce::MidiBuffer& midi);
    /** Offline, a block waits for a sound being loaded (not on the message thread, which the
        loader may need), once at most offlineLoadWaitMs for one load. */
    void waitForSoundOffline();
    /** While a sound loads the block's events are kept and it plays none; the first block after
        plays the kept ones first. */
    void keepOrReplayMidi (juce::MidiBuffer& midi);

    // The stages of the audio block, in their order.
    void clearOutput (juce::AudioBuffer<float>& buffer);
    void readHostPosition();
    void mergeKeyboard (juce::MidiBuffer& midi, int numSamples);
    void runChordMemory (juce::MidiBuffer& midi, int numSamples);
    void runArpeggiator (juce::MidiBuffer& midi, int numSamples);
    void runEffectChain (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
    void measureOscillators();
    void measureOutput (const juce::AudioBuffer<float>& buffer);
    /** The last guard: a block with a NaN or infinite sample goes out silent. */
    void silenceNonFiniteOutput (juce::AudioBuffer<float>& buffer);
    void publishWheels();

    // Pieces of the custom state.
    void writeEffectSlots (juce::XmlElement& values) const;
    void readEffectSlots (const juce::XmlElement& values);
    void readArpeggiatorState (const juce::XmlElement& root);
    void readChordMemoryState (const juce::XmlElement& root);
    /** A test host may hold a load here, the sound stopped and the blocks kept out. */
    static void waitWhileHeldForTestHost();

    // The instrument's own parameters around the synthesiser's instrument-wide groups, in host
    // order (each is added the moment it is built).
    void createLeadingProcessorParameters (SynthParameterCreator& creator);
    void createTrailingProcessorParameters (SynthParameterCreator& creator);
    /** The processor follows a few of the synthesiser's parameters (sub wave, sampler positions). */
    void listenToSynthParameters();

    /** The settings' "filterKnobCenter", limited to the cutoff's range; the default centre when
        it is missing, not a number or at either end (where no skew exists). */
    float readFilterKnobCentre() const;

    std::unique_ptr<PresetsList> presetsList;
    std::unique_ptr<RyxMidiLearn> midiLearn;
    /** What the last state or preset read found of the devices' preset locks and switches, put
        back after a preset load (a locked device keeps its switch). */
    bool arpLockedAtLoad = false, arpOnAtLoad = false, cmdLockedAtLoad = false, cmdOnAtLoad = false;
    HostPosition hostPosition;
    OffsetPlayHead partPlayHead;
    /** Room for the events of one part with what chord memory and the arpeggiator add. */
    static constexpr int partMidiBytes = 32768;
    /** A block's events behind the ones kept while a sound loaded: every kept event at most
        (a timestamp, a size and three bytes each) and a part's room. */
    static constexpr int replayMidiBytes = partMidiBytes + KeptMidi::capacity * 9;
    /** How long a block rendered offline waits for a sound to load: far beyond any load, so that
        only a host that keeps our message thread from the loader meanwhile ever meets it; the
        block then plays on, keeping its MIDI as a real-time block does. */
    static constexpr int offlineLoadWaitMs = 60000;
    /** Audio thread: the sound being loaded kept an offline block waiting that long already. */
    bool offlineWaitGaveUp = false;
    /** The events of one part of a block rendered in parts; sized by prepareToPlay. */
    juce::MidiBuffer partMidi;
    /** Room handed to the host's MIDI buffer by giveHostMidiRoom; sized by prepareToPlay. */
    juce::MidiBuffer spareMidi;
    /** What a block takes while a sound loads, and the block that plays it afterwards. */
    KeptMidi keptMidi;
    juce::MidiBuffer replayMidi;
    /** Closed by a load while it rebuilds the sound. */
    AudioBlockGate loadGate;
    /** Audio thread: spareMidi still holds the reserved storage. */
    bool spareMidiHasRoom = false;
    SynthBlockControls blockControls{synth};
    /** The weights of the "cpu" estimate, read from the settings at construction. */
    int oscVoiceCost = 5, filterCost = 10, filterDriveCost = 10, eqCost = 3;
    double lastPreparedSampleRate = 0.0;
    int lastPreparedBlockSize = 0;
    int lastRequestedProgram = -1;
    /** Set by the first prepareToPlay; the output stages of the block wait for it. */
    bool prepared = false;

    juce::String theme{defaultTheme}, layout, activeSkin{defaultTheme};
    bool ignorePresetSkins = false, activeSkinFromLayout = false;
    juce::Array<SkinListener*> skinListeners;
    /** The wheel positions last handed to the message thread (audio thread). */
    float publishedModWheel = 0.0f, publishedPitchWheel = 0.5f;
    MessageThreadRelay relay{[this] (int request) { handleRelayedRequest (request); }};

    BoolParameter* addBool (const juce::String& id, const juce::String& name, bool defaultState,
                            const juce::StringArray& texts = {});
    FloatParameter* addFloat (const juce::String& id, const juce::String& name, const juce::String& label,
                              float minimum, float maximum, float defaultPlain);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxAudioProcessor)
};
