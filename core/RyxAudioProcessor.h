#pragma once

#include "core/PluginParameter.h"
#include "core/PluginProcessor.h"
#include "core/RyxMidiLearn.h"

/** The synthesiser processor the host talks to. */
class RyxAudioProcessor : public PluginProcessor, public PluginParameter::Listener
{
public:
    RyxAudioProcessor();
    ~RyxAudioProcessor() override;

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    double getTailLengthSeconds() const override { return 100.0; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    bool isBusesLayoutSupported (const BusesLayout& layout) const override;

    bool isBetaVersion() const override { return false; }
    int getBetaVersionNumber() const override { return 0; }
    void saveCustomStateToXml (juce::XmlElement&) override {}
    void loadCustomStateFromXml (const juce::XmlElement&) override {}

    void parameterChanged (PluginParameter* parameter, double plainValue, double normalisedValue) override;

    RyxMidiLearn& getMidiLearn() { return *midiLearn; }

    /** The callback that objects changing the sound outside any parameter (oscillator files,
        insert order, chords, G-Env nodes) call after such an edit: it marks the current preset
        as modified, except while a state or preset is being applied. */
    std::function<void()> makePresetModifiedCallback();

    /** The sound a new instance starts with, below the presets root's "Sound Presets". */
    static constexpr const char* firstFactoryPreset = "Factory/RYX 2 Factory/Leads/A Beautiful Dread Lead.SndPr";
    static constexpr const char* initPreset = "Factory/RYX 2 Factory/Templates/- INIT -.SndPr";
    static constexpr const char* defaultPreset = "Factory/RYX 2 Factory/Templates/Default.SndPr";

private:
    std::array<juce::Array<PluginParameter*>, 6> oscParameters;
    std::unique_ptr<RyxMidiLearn> midiLearn;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxAudioProcessor)
};
