#include "core/RyxAudioProcessor.h"

#include "arp/ArpSequencer.h"
#include "chords/CMDProcessor.h"
#include "core/DataFolders.h"
#include "core/PluginProcessorGlobalSettings.h"
#include "fx/RyxFxProcessor.h"
#include "synth/filters/SynthFilterBank.h"
#include "synth/modulation/RyxModulationMatrix.h"
#include "synth/RyxVoice.h"

namespace
{
// The effect types the first four inserts start with: "Chorus", "Phaser", "Hall", "Delay".
constexpr int firstDefaultEffectType = 1;
constexpr int numDefaultInserts = 4;
} // namespace

RyxAudioProcessor::RyxAudioProcessor() : synth (*this)
{
    // The template preset, the loader's folder and extension.
    const auto soundPresets = getPresetsFolder().getChildFile (soundPresetsFolder);
    auto& loader = getPresetManager();
    loader.defaultPresetFile = soundPresets.getChildFile (initPreset).existsAsFile()
                                   ? soundPresets.getChildFile (initPreset)
                                   : soundPresets.getChildFile (defaultPreset);
    if (soundPresets.isDirectory())
        loader.presetsFolder = soundPresets;
    loader.presetExtension = ".SndPr";
    loader.addListener (this);

    // Host order is creation order from here on.
    for (int n = 0; n < (int) oscParameters.size(); ++n)
    {
        createOscParameters (oscParameters[(size_t) n], n);
        synth.wavetableOscData[(size_t) n].bindParameters (oscParameters[(size_t) n]);
    }
    for (int n = 0; n < (int) samplerParameters.size(); ++n)
    {
        createSamplerParameters (samplerParameters[(size_t) n], n);
        synth.samplerOscData[(size_t) n].bindParameters (samplerParameters[(size_t) n]);
    }

    // The type texts come from the filter bank itself: a temporary bank, "none" in front.
    filterTypeNames.add ("none");
    filterTypeNames.addArray (SynthFilterBank().getFilterNames());
    for (int n = 0; n < (int) filterParameters.size(); ++n)
        createFilterParameters (filterParameters[(size_t) n], n);

    for (int n = 0; n < (int) lfoParameters.size(); ++n)
        createLfoParameters (lfoParameters[(size_t) n], n);

    createEnvelopeParameters (envelopeParameters[ampEnvelope], "Amp Env", false);
    createEnvelopeParameters (envelopeParameters[filterEnvelope], "Filter Env", false);
    for (int k = 0; k < 4; ++k)
        createEnvelopeParameters (envelopeParameters[(size_t) firstModEnvelope + (size_t) k],
                                  "Mod Env " + juce::String (k + 1), true);

    for (int n = 0; n < (int) gEnvParameters.size(); ++n)
    {
        gEnvs.add (new RyxGEnv ("G-Env " + juce::String (n + 1)));
        createGEnvParameters (gEnvParameters[(size_t) n], n);
    }

    createLeadingProcessorParameters();

    arp = std::make_unique<ArpSequencer> (*this);
    noteEntries = arp->noteEntries;
    modulationData = arp->modulationDataTree;
    cmd = std::make_unique<CMDProcessor> (keyboardState);
    cmd->createParameters (*this);

    fx = std::make_unique<RyxFxProcessor> (*this);

    createTrailingProcessorParameters();

    // MIDI learn takes the IDs in host order, so it comes after the last parameter.
    midiLearn = std::make_unique<RyxMidiLearn> (*this);

    for (int v = 0; v < numVoices; ++v)
    {
        auto* voice = new RyxVoice (*this, synth, getSettingsFile());
        const juce::ScopedLock sl (synth.getLock());
        synth.addVoice (voice); // takes the synthesiser's playback rate
    }

    {
        auto& settings = getSettingsFile();
        const juce::ScopedLock sl (settings.getLock());
        if (!settings.containsKey ("hdOn"))
            settings.setValue ("hdOn", true);
    }

    if (auto stored = getSettingsFile().getXmlValue (RyxMidiLearn::settingsKey))
        midiLearn->readFromXml (*stored);

    for (int slot = 0; slot < numDefaultInserts; ++slot)
        fx->setInsert (slot, slot, firstDefaultEffectType + slot);

    presetsList =
        std::make_unique<PresetsList> (soundPresets, loader.presetExtension, loader.defaultPresetFile);
    presetsList->addListener (this);
    loader.addListener (presetsList.get());

    createGlobalMatrices();

    const auto modified = makePresetModifiedCallback();
    synth.onOscFileChanged = modified;
    cmd->onChordsChanged = modified;
    fx->onInsertMoved = modified;
    for (auto* g : gEnvs)
        g->nodesChanged = modified;
}

void RyxAudioProcessor::createGlobalMatrices()
{
    synth.macroMatrix = std::make_unique<RyxModulationMatrix> (synth.macroMatrixTree.get(), true);
    synth.modMatrix = std::make_unique<RyxModulationMatrix> (synth.modMatrixTree.get(), true);
    auto& macroMatrix = *synth.macroMatrix;
    auto& modMatrix = *synth.modMatrix;

    // Only what exists once per instrument: the effect chain's destinations and the macros.
    RyxModulationMatrix::addParameters (getParameters(), modMatrix, macroMatrix, true);

    for (auto* matrix : {&modMatrix, &macroMatrix})
    {
        matrix->addSource (&synth.modWheelSource);
        matrix->addSource (&synth.pitchBendSource);
        for (auto& s : arp->modulationSources)
            matrix->addSource (s.get());
    }

    macroMatrix.rebuildConnections();
    modMatrix.rebuildConnections();
}

RyxAudioProcessor::~RyxAudioProcessor()
{
    // The voices and the global matrices hold the arpeggiator's sources and every modulatable
    // parameter: they go first, while all of those exist.
    synth.releaseVoicesAndMatrices();

    // Detach from everything that could call back before any member goes.
    auto& loader = getPresetManager();
    loader.removeListener (this);
    if (presetsList != nullptr)
    {
        loader.removeListener (presetsList.get());
        presetsList->removeListener (this);
    }
    if (cmd != nullptr)
        cmd->onChordsChanged = nullptr;
    synth.onOscFileChanged = nullptr;
    if (fx != nullptr)
        fx->onInsertMoved = nullptr;
    for (auto* g : gEnvs)
        g->nodesChanged = nullptr;
}

bool RyxAudioProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    return layout.getMainOutputChannelSet().size() == 2 && layout.getMainInputChannelSet().size() <= 2;
}

void RyxAudioProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    // A smaller block at the same rate is no reason to prepare again.
    if (sampleRate == lastPreparedSampleRate && maximumBlockSize <= lastPreparedBlockSize)
        return;
    lastPreparedSampleRate = sampleRate;
    lastPreparedBlockSize = maximumBlockSize;

    prepareBlockBuffers (maximumBlockSize);
    updateBlockControls (maximumBlockSize);
    // Seam: the keyboard state and the output level followers are reset here.

    // The voices gather into the oscillator meters; sized here, they never grow in a block.
    for (auto& meter : oscillatorMeters)
    {
        meter.sampleRate = (float) sampleRate;
        meter.prepare (maximumBlockSize);
    }

    if (synth.pitchBendBuffer.getNumSamples() < maximumBlockSize)
        synth.pitchBendBuffer.setSize (1, 2 * maximumBlockSize, false, false, true);
    synth.setCurrentPlaybackSampleRate (sampleRate);
    for (int v = 0;; ++v)
    {
        RyxVoice* voice = nullptr;
        {
            const juce::ScopedLock sl (synth.getLock());
            if (v >= synth.getNumVoices())
                break;
            voice = synth.getRyxVoice (v);
        }
        voice->prepare (sampleRate, maximumBlockSize);
    }

    for (auto* matrix : {synth.modMatrix.get(), synth.macroMatrix.get()})
    {
        matrix->prepare (sampleRate, maximumBlockSize);
        matrix->clearDestinations (0, maximumBlockSize);
    }
    // Seam: the arpeggiator, the effect chain and the chord-memory device are prepared here.

    readHostPosition();
    for (auto* g : gEnvs)
        g->prepare (sampleRate, maximumBlockSize);
    prepared = true;
}

void RyxAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    const auto numSamples = buffer.getNumSamples();

    clearOutput (buffer);
    readHostPosition();
    prepareBlockBuffers (numSamples);
    updateBlockControls (numSamples);
    // Seam: the on-screen keyboard's MIDI merges into the block here.
    midiLearn->processControllers (midi);
    // Seam: the chord-memory device and the arpeggiator rewrite the block's MIDI here.

    // Nothing renders before a sample rate is known (no prepareToPlay yet).
    if (bypass->getValue() < 0.5f && synth.getSampleRate() > 0.0)
    {
        synth.renderPitchBend (numSamples);
        synth.requestLfoPhaseCapture();
        applyGlobalMatrices (numSamples);
        renderSynth (buffer, midi, numSamples);
    }
    // Seam: once prepared, the effect chain, the oscillator level followers, the output gain
    // (blockControls.outputGain over blockControls.work) and the output level followers.
}

void RyxAudioProcessor::clearOutput (juce::AudioBuffer<float>& buffer)
{
    buffer.clear(); // the host's input is discarded; marks the buffer clear
}

void RyxAudioProcessor::readHostPosition()
{
    hostPosition.updateFrom (getPlayHead());
}

void RyxAudioProcessor::applyGlobalMatrices (int numSamples)
{
    auto& modMatrix = *synth.modMatrix;
    auto& macroMatrix = *synth.macroMatrix;
    modMatrix.clearDestinations (0, numSamples);
    macroMatrix.clearDestinations (0, numSamples);
    modMatrix.applyConnections (0, numSamples, true);
    macroMatrix.applyConnections (0, numSamples, true);
}

void RyxAudioProcessor::renderSynth (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi,
                                     int numSamples)
{
    // The framework's render holds the synthesiser lock while it dispatches the block's events
    // and renders the voices between them.
    synth.renderNextBlock (buffer, midi, 0, numSamples);
}

void RyxAudioProcessor::saveCustomStateToXml (juce::XmlElement& root)
{
    if (auto* values = root.getChildByName ("pluginParameters"))
        synth.writeOscFileLists (*values);
}

void RyxAudioProcessor::loadCustomStateFromXml (const juce::XmlElement& root)
{
    synth.allNotesOff (0, false);

    synth.readOscFileLists (getParameterValues (root));
}

void RyxAudioProcessor::parameterChanged (PluginParameter*, double, double) {}

std::function<void()> RyxAudioProcessor::makePresetModifiedCallback()
{
    return [this] { getPresetManager().setHasBeenModified (true); };
}

int RyxAudioProcessor::getCurrentProgram()
{
    const juce::ScopedLock sl (presetsList->listLock);
    const auto scan = presetsList->finishedList;
    if (scan == nullptr)
        return 0;
    return juce::jmax (0, scan->visiblePresets.indexOf (presetsList->getCurrentPreset()));
}

const juce::String RyxAudioProcessor::getProgramName (int index)
{
    const juce::ScopedLock sl (presetsList->listLock);
    const auto scan = presetsList->finishedList;
    if (scan != nullptr && juce::isPositiveAndBelow (index, scan->visiblePresets.size()))
        return scan->visiblePresets.getUnchecked (index)->name;
    return "- INIT -";
}

void RyxAudioProcessor::setCurrentProgram (int index)
{
    // A repeated request is ignored even when another preset was loaded in between.
    if (index == lastRequestedProgram)
        return;
    lastRequestedProgram = index;

    juce::File toLoad;
    {
        const juce::ScopedLock sl (presetsList->listLock);
        const auto scan = presetsList->finishedList;
        if (scan == nullptr)
            return;

        const auto& visible = scan->visiblePresets;
        if (juce::isPositiveAndBelow (index, visible.size()))
        {
            auto* preset = visible.getUnchecked (index);
            if (preset == presetsList->getCurrentPreset())
                return;
            toLoad = preset->file;
        }
        else if (visible.isEmpty())
        {
            return;
        }
        else
        {
            toLoad = getPresetManager().defaultPresetFile;
        }
    }

    // The database's lock is not held while the loader works.
    getPresetManager().loadPresetFile (toLoad);
}
