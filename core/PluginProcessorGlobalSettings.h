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

    /** Reads the file again, as the constructor does. */
    void reload();

    void changeListenerCallback (juce::ChangeBroadcaster*) override { sendChangeMessage(); }

    SafePropertiesFile properties;

    /** The framework reads the file itself, and its parser crashes or hangs on some text (see
        XmlReader): larger than this, the file is no settings file of ours. */
    static constexpr juce::int64 maxFileBytes = 1 << 20;

    /** The framework's properties look each value's name up along every name before it, so a
        file of tens of thousands of names takes minutes to load: a file holding more values than
        this is no settings file of ours. Our code reads 46 keys and writes 22 of them. */
    static constexpr int maxValues = 1024;

private:
    /** A file the framework may not read (see isReadable in the source), and anything at the
        path that is not a regular file, is moved aside, kept for the musician as
        "<name>.damaged", and the settings start from their defaults. Returns the file to read. */
    static juce::File setAsideIfUnreadable (const juce::File& file);

    JUCE_DECLARE_NON_COPYABLE (GlobalSettings)
};
