#include "core/PluginProcessorGlobalSettings.h"

#include "platform/AppSupportRoots.h"

juce::PropertiesFile::Options PluginProcessor::GlobalSettings::getOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "RYX 2";
    options.filenameSuffix = "settings";
    options.folderName = "Virelo Works/RYX 2";
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = true;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 10;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr; // SafePropertiesFile locks a file of its own for each save
    return options;
}

juce::File PluginProcessor::GlobalSettings::getSettingsFileLocation()
{
    // JUCE's Linux default would be ~/.config/<folder>/<name>.settings under a different folder
    // rule; name the file explicitly so it sits beside the rest of the per-user data.
    return AppSupportRoots::getUserRoot().getChildFile ("Virelo Works/RYX 2/RYX 2.settings");
}

PluginProcessor::GlobalSettings::GlobalSettings()
    : properties (SafePropertiesFile::prepare (getSettingsFileLocation()), getOptions())
{
    properties.addChangeListener (this);
}

PluginProcessor::GlobalSettings::~GlobalSettings()
{
    properties.removeChangeListener (this);
    properties.saveIfNeeded();
}

void PluginProcessor::GlobalSettings::reload()
{
    properties.reload();
}
