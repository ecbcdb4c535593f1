#pragma once

#include "core/PluginProcessor.h"
#include "core/SafePropertiesFile.h"

#include <juce_data_structures/juce_data_structures.h>

/** The per-user settings file that every processor of the process shares: created with the
    first processor, deleted with the last (through the shared pointer's count under its spin
    lock). Keys are compared ignoring case; changes are saved 10 ms later on the message thread.
    Listeners register on `properties` itself. */
class PluginProcessor::GlobalSettings : public juce::ChangeBroadcaster, public juce::ChangeListener
{
public:
    GlobalSettings();
    ~GlobalSettings() override;

    static juce::PropertiesFile::Options getOptions();
    /** Where the settings file lives: the per-user data folder of the plug-in. */
    static juce::File getSettingsFileLocation();

    /** Reads the file again, as the constructor does, forgetting unsaved changes. */
    void reload();

    void changeListenerCallback (juce::ChangeBroadcaster*) override { sendChangeMessage(); }

    SafePropertiesFile properties;

    /** The bounds of what is read (and so of what is written); see SafePropertiesFile. */
    static constexpr juce::int64 maxFileBytes = SafePropertiesFile::maxFileBytes;
    static constexpr int maxValues = SafePropertiesFile::maxValues;

private:
    JUCE_DECLARE_NON_COPYABLE (GlobalSettings)
};
