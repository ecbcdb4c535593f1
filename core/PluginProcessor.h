#pragma once

#include "core/SafePropertiesFile.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

class PluginPresetManager;

/** The base of every processor of the system: the synthesiser and every effect unit.

    It owns the state document: the root element is named after the processor (getPresetTagName),
    its first child "pluginParameters" holds the plain value of every PluginParameter under its ID,
    and the derived processor adds its own custom state. The host blob wraps that document in
    JUCE's binary XML container. It also holds one preset loader and a share of the process-wide
    settings. State calls run on the message thread (or on the preset loader's thread while it
    holds the message-manager lock). */
class PluginProcessor : public juce::AudioProcessor
{
public:
    class GlobalSettings;

    PluginProcessor();
    ~PluginProcessor() override;

    const juce::String getName() const override { return "RYX 2"; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return "Default"; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** The root element name of every state and preset document: the name without " _-:". */
    virtual juce::String getPresetTagName() const;
    virtual juce::String getCompanyName() const { return "Virelo Works"; }
    virtual bool isBetaVersion() const = 0;
    virtual int getBetaVersionNumber() const = 0;

    /** Appends "pluginParameters" to root, then the derived processor's custom state. */
    virtual void saveParametersToXml (juce::XmlElement& root);
    virtual void saveCustomStateToXml (juce::XmlElement& root) = 0;
    /** Applies a document: the custom state first, then every parameter (a missing one returns
        to its default), all while loadingState is set. */
    virtual void loadParametersFromXml (const juce::XmlElement& root);
    virtual void loadCustomStateFromXml (const juce::XmlElement& root) = 0;
    /** Where a document keeps its parameter values: its "pluginParameters" child (any case), or
        the root itself in older documents. */
    static const juce::XmlElement& getParameterValues (const juce::XmlElement& root);
    /** A new preset root element carrying the "company" attribute; owned by the caller. */
    virtual juce::XmlElement* createPresetXml();

    juce::String getVersionString() const;

    PluginPresetManager& getPresetManager() const { return *presetManager; }
    GlobalSettings& getGlobalSettings() const { return *globalSettings; }
    SafePropertiesFile& getSettingsFile() const;

    static constexpr const char* versionNumber = "2.0.99";

    /** True while a state or preset document is being applied. */
    std::atomic<bool> loadingState{false};

protected:
    /** Resolves a stored "PresetFile" path (Windows marker, absolute or relative to the presets folder). */
    juce::File resolveStoredPresetPath (juce::String storedPath) const;

private:
    std::unique_ptr<PluginPresetManager> presetManager;
    juce::SharedResourcePointer<GlobalSettings> globalSettings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginProcessor)
};
