#include "core/RyxAudioProcessor.h"

#include "core/DataFolders.h"
#include "core/ModulationMacroParam.h"
#include "core/OscMixerChannel.h"
#include "core/PluginPresetManager.h"
#include "core/PluginProcessorGlobalSettings.h"

RyxAudioProcessor::RyxAudioProcessor()
{
    for (int n = 0; n < 3; ++n)
    {
        const juce::String prefix = "Osc " + juce::String (n + 1) + " ";
        OscMixerChannel::create (*this, oscParameters[(size_t) n], prefix, "Osc" + juce::String (n), prefix, prefix);
    }
    for (int n = 0; n < 3; ++n)
    {
        const juce::String prefix = "Sampler " + juce::String (n + 4) + " ";
        OscMixerChannel::create (*this, oscParameters[(size_t) n + 3], prefix, "SamplerOsc" + juce::String (n),
                                 "Sampler " + juce::String (n + 1) + " ", prefix);
    }
    for (int k = 1; k <= 4; ++k)
        addParameter (ModulationMacroParam::createMacro (k).release());

    midiLearn = std::make_unique<RyxMidiLearn> (*this);
    if (auto stored = getSettingsFile().getXmlValue (RyxMidiLearn::settingsKey))
        midiLearn->readFromXml (*stored);

    const auto soundPresets = getPresetsFolder().getChildFile ("Sound Presets");
    auto& loader = getPresetManager();
    loader.defaultPresetFile = soundPresets.getChildFile (initPreset).existsAsFile()
                                   ? soundPresets.getChildFile (initPreset)
                                   : soundPresets.getChildFile (defaultPreset);
}

RyxAudioProcessor::~RyxAudioProcessor() = default;

bool RyxAudioProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    return layout.getMainOutputChannelSet().size() == 2 && layout.getMainInputChannelSet().size() <= 2;
}

void RyxAudioProcessor::prepareToPlay (double, int) {}

void RyxAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    buffer.clear();
    midiLearn->processControllers (midi);
}

void RyxAudioProcessor::parameterChanged (PluginParameter*, double, double) {}

std::function<void()> RyxAudioProcessor::makePresetModifiedCallback()
{
    return [this] { getPresetManager().setHasBeenModified (true); };
}
