/*
 * Turns the preset browser's chooser and sort state into one XML element and stores it as
 * single-line text in a PropertiesFile. makeXml builds the element. write stores it only when it
 * differs from the stored one, and read parses the stored text back into a ValueTree.
 */
#include "gui/presets/PresetBrowserState.h"

#include "core/XmlReader.h"

namespace PresetBrowserState
{
std::unique_ptr<juce::XmlElement> makeXml (const juce::ValueTree& chooserState,
                                           const juce::ValueTree& listState)
{
    auto xml = std::make_unique<juce::XmlElement> (settingsKey);
    // A deep copy, so removing empty selections does not touch the live chooser tree.
    auto chooser = chooserState.createCopy();
    for (auto column : chooser)
        if (column.hasProperty ("selectedRows") && column["selectedRows"].toString().isEmpty())
            column.removeProperty ("selectedRows", nullptr);
    if (chooser.isValid())
        if (auto child = chooser.createXml())
            xml->addChildElement (child.release());
    if (listState.isValid())
        if (auto child = listState.createXml())
            xml->addChildElement (child.release());
    return xml;
}

bool write (juce::PropertiesFile& settings, const juce::XmlElement& state)
{
    // Returns early when the stored state is equal, so an unchanged view does not mark the
    // settings file as needing a save.
    if (const auto stored = XmlReader::parse (settings.getValue (settingsKey)))
        if (stored->isEquivalentTo (&state, true))
            return false;

    const auto text = state.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    // Writes straight into the property set under the file's lock, bypassing setValue, and then
    // flags the file for its next save.
    const juce::ScopedLock lock (settings.getLock());
    settings.getAllProperties().set (settingsKey, text);
    settings.setNeedsToBeSaved (true);
    return true;
}

juce::ValueTree read (juce::PropertiesFile& settings)
{
    if (const auto stored = XmlReader::parse (settings.getValue (settingsKey)))
        return juce::ValueTree::fromXml (*stored);
    return {};
}
} // namespace PresetBrowserState
