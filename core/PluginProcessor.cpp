#include "core/PluginProcessor.h"

#include "core/DataFolders.h"
#include "core/PluginParameter.h"
#include "core/PluginPresetManager.h"
#include "core/PluginProcessorGlobalSettings.h"
#include "core/XmlReader.h"

#include <cmath>
#include <unordered_map>

namespace
{
// Restores the loading flag however the document reader leaves.
struct LoadingScope
{
    explicit LoadingScope (std::atomic<bool>& f) : flag (f), previous (f.exchange (true)) {}
    ~LoadingScope() { flag.store (previous); }
    std::atomic<bool>& flag;
    const bool previous;
};

constexpr const char* windowsDataMarker = ":/ProgramData/Virelo Works/";

/** The normalised value that converts back to exactly this plain value where one exists
    (convertTo0to1 may land a float step off on a skewed scale), so that a document read and
    written again keeps its numbers. */
float normalisedForStoredPlain (const PluginParameter& param, float plainValue)
{
    constexpr int maxSteps = 8;
    const auto first = param.convertTo0to1 (plainValue);
    if (!std::isfinite (first) || param.convertFrom0to1 (first) == plainValue)
        return first;

    // The plain value grows with the normalised one: step towards it, a float at a time.
    const float towards = param.convertFrom0to1 (first) < plainValue ? 2.0f : -1.0f;
    auto candidate = first;
    for (int step = 0; step < maxSteps; ++step)
    {
        candidate = std::nextafter (candidate, towards);
        if (candidate < 0.0f || candidate > 1.0f)
            break;
        if (param.convertFrom0to1 (candidate) == plainValue)
            return candidate;
    }
    return first;
}
} // namespace

PluginProcessor::PluginProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), false)
                                // The output starts active: an instrument whose only output waits
                                // for the host to switch it on is silent in hosts that do not.
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    presetManager = std::make_unique<PluginPresetManager> (*this);
}

PluginProcessor::~PluginProcessor()
{
    {
        const juce::ScopedLock sl (globalSettings->properties.getLock());
        globalSettings->properties.saveIfNeeded();
    }
    // Members go in reverse order: the settings share first, then the preset loader.
}

SafePropertiesFile& PluginProcessor::getSettingsFile() const
{
    return globalSettings->properties;
}

juce::String PluginProcessor::getPresetTagName() const
{
    return getName().removeCharacters (" _-:");
}

juce::String PluginProcessor::getVersionString() const
{
    juce::String text (versionNumber);
    if (isBetaVersion())
        text << "b" << getBetaVersionNumber();
    return text;
}

juce::XmlElement* PluginProcessor::createPresetXml()
{
    auto* root = new juce::XmlElement (getPresetTagName());
    root->setAttribute ("company", getCompanyName());
    return root;
}

void PluginProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement root (getPresetTagName());
    auto& loader = getPresetManager();
    loader.readWhileNothingIsApplied ([&] {
        saveParametersToXml (root);
        const auto current = loader.getCurrentPresetFile();
        root.setAttribute ("PresetFile", current == juce::File()
                                             ? juce::String()
                                             : current.getRelativePathFrom (loader.presetsFolder));
        root.setAttribute ("HasBeenModified", loader.hasBeenModified() ? 1 : 0);
    });

    copyXmlToBinary (root, destData);
}

void PluginProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto root = XmlReader::parseFromBinary (data, sizeInBytes);
    if (root == nullptr || !root->getTagName().equalsIgnoreCase (getPresetTagName()))
        return;

    // A preset still loading (the first sound of a new instance) must not replace the project.
    auto& loader = getPresetManager();
    loader.applyInsteadOfPending ([&] {
        loader.setCurrentPresetFile (resolveStoredPresetPath (root->getStringAttribute ("PresetFile")));
        loader.setHasBeenModified (false);
        loadParametersFromXml (*root);
        loader.setHasBeenModified (root->getBoolAttribute ("HasBeenModified", false));
    });
}

juce::File PluginProcessor::resolveStoredPresetPath (juce::String text) const
{
    text = text.replaceCharacter ('\\', '/');

    const int marker = text.indexOfIgnoreCase (windowsDataMarker);
    if (marker >= 0)
    {
        const auto rest = text.substring (marker + (int) strlen (windowsDataMarker));
        return getSystemAppSupportChild (getCompanyName()).getChildFile (rest);
    }

    if (text.startsWithChar ('~') || text.startsWithChar ('/'))
        return juce::File (text);

    return getPresetManager().presetsFolder.getChildFile (text);
}

void PluginProcessor::saveParametersToXml (juce::XmlElement& root)
{
    auto* values = new juce::XmlElement ("pluginParameters");
    for (auto* p : getParameters())
        if (auto* param = dynamic_cast<PluginParameter*> (p))
            values->setAttribute (param->paramID,
                                  (double) param->convertFrom0to1 (param->getValue()) + 0.0); // never "-0.0"

    root.addChildElement (values);
    saveCustomStateToXml (root);
}

const juce::XmlElement& PluginProcessor::getParameterValues (const juce::XmlElement& root)
{
    for (auto* child : root.getChildIterator())
        if (child->getTagName().equalsIgnoreCase ("pluginParameters"))
            return *child;
    return root;
}

void PluginProcessor::loadParametersFromXml (const juce::XmlElement& root)
{
    const LoadingScope loading (loadingState);

    loadCustomStateFromXml (root);

    const auto* values = &getParameterValues (root);

    // Gestures go to the host from the message thread only. The preset loader's own thread holds
    // the message-manager lock, but a host's wrapper drops gestures there anyway, and reads its
    // own state to decide so while the host's thread may be writing it.
    const bool sendGestures = juce::MessageManager::existsAndIsCurrentThread();

    // The element finds a name by comparing texts along its whole list, so asking it for every
    // parameter costs the square of their number; one pass gathers the stored values by name.
    std::unordered_map<juce::String, const juce::String*> stored;
    const int numStored = values->getNumAttributes(); // counted along the list: once
    stored.reserve ((size_t) numStored);
    for (int i = 0; i < numStored; ++i)
        stored.emplace (values->getAttributeName (i), &values->getAttributeValue (i));

    for (auto* p : getParameters())
    {
        auto* param = dynamic_cast<PluginParameter*> (p);
        if (param == nullptr || param->skipOnLoad.load())
            continue;

        const double defaultPlain = param->convertFrom0to1 (param->getDefaultValue());
        const auto found = stored.find (param->paramID);
        double value = found != stored.end() ? found->second->getDoubleValue() : defaultPlain;
        // A stored "nan" passes any clamp; it counts as missing.
        if (std::isnan (value))
            value = defaultPlain;

        if (sendGestures)
            param->beginChangeGesture();
        const float clamped = juce::jlimit (param->minValue, param->maxValue, (float) value);
        param->setValueNotifyingHost (normalisedForStoredPlain (*param, clamped));
        if (sendGestures)
            param->endChangeGesture();
    }
}
