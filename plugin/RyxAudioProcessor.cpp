#include "plugin/RyxAudioProcessor.h"

#include "arp/ArpSequencer.h"
#include "chords/CMDProcessor.h"
#include "core/DataFolders.h"
#include "core/PluginProcessorGlobalSettings.h"
#include "fx/RyxFxProcessor.h"
#include "synth/RyxVoice.h"
#include "synth/modulation/RyxModulationMatrix.h"

namespace
{
// The effect types the first four inserts start with: "Chorus", "Phaser", "Hall", "Delay".
constexpr int firstDefaultEffectType = 1;
constexpr int numDefaultInserts = 4;
constexpr int maxCpuWeight = 100;
} // namespace

RyxAudioProcessor::RyxAudioProcessor() : synth (getSettingsFile())
{
    {
        auto& settings = getSettingsFile();
        // Weights from the settings file, limited so that no sum of them overflows.
        const auto weight = [&settings] (const char* key, int fallback) {
            return juce::jlimit (0, maxCpuWeight, settings.getIntValue (key, fallback));
        };
        oscVoiceCost = weight ("oscVoiceCPU", oscVoiceCost);
        filterCost = weight ("filterCPU", filterCost);
        filterDriveCost = weight ("filterDriveCPU", filterDriveCost);
        eqCost = weight ("eqCPU", eqCost);
    }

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
    SynthParameterCreator creator (*this, synthParameters);
    creator.createSections (readFilterKnobCentre());
    filterTypeNames = SynthParameterCreator::filterTypeNames();
    for (int n = 0; n < SynthParameters::numGEnvs; ++n)
        gEnvs.add (new RyxGEnv ("G-Env " + juce::String (n + 1)));
    listenToSynthParameters();

    createLeadingProcessorParameters (creator);

    arp = std::make_unique<ArpSequencer> (*this);
    noteEntries = arp->noteStore.noteEntries;
    modulationData = arp->modulationDataTree;
    cmd = std::make_unique<CMDProcessor> (keyboardState);
    cmd->createParameters (*this);

    fx = std::make_unique<RyxFxProcessor> (*this);
    // The equaliser editor's edits are undoable; each drag is one transaction.
    fx->masterEq.bandParameters.undoManager = &undoManager;

    createTrailingProcessorParameters (creator);
    cmd->followModWheel (modWheel);

    // MIDI learn takes the IDs in host order, so it comes after the last parameter.
    midiLearn = std::make_unique<RyxMidiLearn> (*this);

    bindSynthParameters();
    for (int v = 0; v < numVoices; ++v)
    {
        auto* voice = new RyxVoice (synth, getSettingsFile());
        const juce::ScopedLock sl (synth.getLock());
        synth.addVoice (voice); // takes the synthesiser's playback rate
    }

    {
        auto& settings = getSettingsFile();
        const juce::ScopedLock sl (settings.getLock());
        if (!settings.containsKey ("hdOn"))
            settings.setValue ("hdOn", true);
    }
    applySettings();
    activeSkin = theme;

    midiLearn->readFromSettings();

    for (int slot = 0; slot < numDefaultInserts; ++slot)
        fx->setInsert (slot, slot, firstDefaultEffectType + slot);

    presetsList =
        std::make_unique<PresetsList> (soundPresets, loader.presetExtension, loader.defaultPresetFile);
    presetsList->addListener (this);
    loader.addListener (presetsList.get());

    createGlobalMatrices();
    noteEntries.addListener (this);
    modulationData.addListener (this);

    const auto modified = makePresetModifiedCallback();
    synth.onOscFileChanged = modified;
    cmd->onChordsChanged = modified;
    fx->onInsertMoved = modified;
    addListener (this); // the host's changes of our parameters mark the preset
    for (auto* g : gEnvs)
        g->nodesChanged = modified;
    synth.modMatrixTree->tree.addListener (this);
    synth.macroMatrixTree->tree.addListener (this);
    macroManager.addListener (this);
    // Last: in a plug-in the framework's own message thread may tell us of a settings change at
    // once, while the host's thread is still constructing us.
    getSettingsFile().addChangeListener (this);
}

void RyxAudioProcessor::bindSynthParameters()
{
    // The records and parameters were filled while they were created.
    auto& view = synthParameters;
    for (int i = 0; i < SynthParameters::numGEnvs; ++i)
        view.gEnvDocuments[(size_t) i] = gEnvs[i];
    view.hostPosition = &hostPosition;
    for (size_t m = 0; m < oscillatorMeters.size(); ++m)
        view.oscillatorMeters[m] = &oscillatorMeters[m];
    view.allParameters = &getParameters();
    for (auto& s : arp->modulationSources)
        view.externalSources.push_back (s.get());

    synth.bindParameters (view);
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
    relay.stop();

    // The voices and the global matrices hold the arpeggiator's sources and every modulatable
    // parameter: they go first, while all of those exist.
    synth.releaseVoicesAndMatrices();

    // Detach from everything that could call back before any member goes.
    getSettingsFile().removeChangeListener (this);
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
    removeListener (this);
    for (auto* g : gEnvs)
        g->nodesChanged = nullptr;
    synth.modMatrixTree->tree.removeListener (this);
    synth.macroMatrixTree->tree.removeListener (this);
    macroManager.removeListener (this);
    noteEntries.removeListener (this);
    modulationData.removeListener (this);
}

bool RyxAudioProcessor::isBusesLayoutSupported (const BusesLayout& buses) const
{
    return buses.getMainOutputChannelSet().size() == 2 && buses.getMainInputChannelSet().size() <= 2;
}

int RyxAudioProcessor::getCurrentProgram()
{
    auto& presets = *presetsList;
    const juce::ScopedLock sl (presets.listLock);
    if (!presets.hasFinishedScan())
        return 0;
    return juce::jmax (0, presets.indexOfVisiblePreset (presets.getCurrentPreset().get()));
}

const juce::String RyxAudioProcessor::getProgramName (int index)
{
    // The record is shared: a rescan on the message thread cannot free it under the host.
    if (const auto preset = presetsList->getVisiblePreset (index))
        return preset->name;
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
        auto& presets = *presetsList;
        const juce::ScopedLock sl (presets.listLock);
        if (!presets.hasFinishedScan())
            return;

        if (const auto preset = presets.getVisiblePreset (index))
        {
            if (preset == presets.getCurrentPreset())
                return;
            toLoad = preset->file;
        }
        else if (presets.getNumVisiblePresets() == 0)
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
