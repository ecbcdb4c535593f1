#include "core/PluginProcessorGlobalSettings.h"

#include "core/OutsideFile.h"
#include "core/XmlReader.h"
#include "platform/AppSupportRoots.h"

#include <cstdio>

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
    options.processLock = nullptr;
    return options;
}

juce::File PluginProcessor::GlobalSettings::getSettingsFileLocation()
{
    // JUCE's Linux default would be ~/.config/<folder>/<name>.settings under a different folder
    // rule; name the file explicitly so it sits beside the rest of the per-user data.
    return AppSupportRoots::getUserRoot().getChildFile ("Virelo Works/RYX 2/RYX 2.settings");
}

namespace
{
constexpr const char* settingsRootTag = "PROPERTIES"; // the framework's settings document

/** Whether the framework may read the file: it parses the file's bytes itself, so they must be
    bytes it walks safely, in a document our reader accepts (no entity, no deep nesting, nothing
    that makes its parser hang) and no longer than its quadratic text handling takes at once. It
    looks each value's name up along all the names before it, so their count is bounded too. It
    also parses every value again when it saves, so each must be safe for that parser too. The
    file is read once, through OutsideFile: only a regular file, at most maxFileBytes of it. */
bool isReadable (const juce::File& file)
{
    juce::MemoryBlock data;
    if (!OutsideFile::read (file, (size_t) PluginProcessor::GlobalSettings::maxFileBytes, data) ||
        !XmlReader::isSafeForFrameworkReader (data.getData(), data.getSize()))
        return false;

    const auto document = XmlReader::parse (data.getData(), data.getSize());
    if (document == nullptr || !document->hasTagName (settingsRootTag))
        return false;

    // Each value as the framework takes it up: the text of a value's element, else its attribute.
    const auto format = juce::XmlElement::TextFormat().singleLine().withoutHeader();
    int count = 0;
    for (const auto* value : document->getChildIterator())
    {
        if (++count > PluginProcessor::GlobalSettings::maxValues)
            return false;
        const auto* element = value->getFirstChildElement();
        if (!XmlReader::isSafeForFrameworkParser (element != nullptr ? element->toString (format)
                                                                     : value->getStringAttribute ("val")))
            return false;
    }
    return true;
}
} // namespace

juce::File PluginProcessor::GlobalSettings::setAsideIfUnreadable (const juce::File& file)
{
    // Whatever stands at the path and is no settings file we read, a pipe, a device or a link to
    // one among them, is moved aside before the framework could open it. Renamed, never copied:
    // a copy would read it.
    if (!file.exists() || isReadable (file))
        return file;

    const auto kept = file.getSiblingFile (file.getFileName() + ".damaged").getNonexistentSibling (false);
    if (std::rename (file.getFullPathName().toRawUTF8(), kept.getFullPathName().toRawUTF8()) == 0)
        return file;
    // Neither movable nor readable: this session reads nothing and saves beside it.
    return file.getSiblingFile (file.getFileName() + ".new").getNonexistentSibling (false);
}

PluginProcessor::GlobalSettings::GlobalSettings()
    : properties (setAsideIfUnreadable (getSettingsFileLocation()), getOptions())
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
    const juce::ScopedLock sl (properties.getLock());
    if (setAsideIfUnreadable (properties.getFile()) == properties.getFile())
        properties.reload();
    else
        properties.getAllProperties().clear();
    properties.dropUnsafeValues();
}
