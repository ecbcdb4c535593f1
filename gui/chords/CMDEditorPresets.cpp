// CMDEditor: the chord-preset list.
#include "gui/chords/CMDEditor.h"

#include "gui/arp/ArpPresetMenu.h"

namespace
{
int idOf (const juce::StringArray& paths, const juce::String& path)
{
    return paths.indexOf (path, true) + 1;
}
} // namespace

juce::PopupMenu CMDEditor::buildPresetMenu (const juce::File& folder)
{
    // The same listing as the arpeggiator's presets.
    return ArpPresetMenu::build (folder, presetPaths);
}

void CMDEditor::refreshPresetList()
{
    if (presetsFolder.exists())
    {
        // Without notification: a deferred one would reload the selected preset over unsaved chords.
        presetsComboBox.clear (juce::dontSendNotification);
        presetPaths.clear();
        *presetsComboBox.getRootMenu() = buildPresetMenu (presetsFolder);
        if (onPresetListChanged != nullptr)
            onPresetListChanged();
    }
    const auto file = processor->getPresetFile();
    const int id = file.existsAsFile() ? idOf (presetPaths, file.getFullPathName()) : 0;
    presetsComboBox.setSelectedId (id, juce::dontSendNotification);
}

void CMDEditor::loadPreset (int index)
{
    const auto path = presetPaths[index]; // empty outside the list
    if (path.isEmpty())
        return;
    processor->loadPresetFile (juce::File (path)); // tells the listeners; a missing file changes nothing
}

void CMDEditor::comboBoxChanged (juce::ComboBox* box)
{
    loadPreset (box->getSelectedId() - 1);
}

void CMDEditor::cmdPresetChanged (const juce::String& presetFile)
{
    presetsComboBox.setSelectedId (idOf (presetPaths, presetFile), juce::dontSendNotification);
}
