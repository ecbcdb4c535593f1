// ArpEditor: the arpeggiator preset list, save and lock, and the routing of the two modulation
// sources into the modulation matrix.
#include "gui/arp/ArpEditor.h"

#include "arp/ArpPresetFiles.h"
#include "arp/ArpSequencer.h"
#include "gui/WriteFailureAlert.h"
#include "gui/arp/ArpPresetMenu.h"
#include "synth/modulation/MatrixTree.h"

namespace
{
/** The selected item's position among the box's items (sub-menus included), -1 for none. */
int selectedPosition (juce::ComboBox& box)
{
    // Id 0 means no selection, so it never matches an item.
    const int id = box.getSelectedId();
    for (int i = 0; i < box.getNumItems(); ++i)
        if (box.getItemId (i) == id && id != 0)
            return i;
    return -1;
}
} // namespace

juce::PopupMenu ArpEditor::listArpPresets (const juce::File& folder)
{
    return ArpPresetMenu::build (folder, arpPresetFiles);
}

void ArpEditor::refreshPresetList()
{
    // Cleared first because the menu builder appends each preset's path. The item ids are these
    // paths' positions plus one.
    arpPresetFiles.clear();
    const auto menu = listArpPresets (arpPresetsFolder);
    // Without notification: the rebuild itself must not load (and so discard) anything.
    presetList->clear (juce::dontSendNotification);
    *presetList->getRootMenu() = menu;
    // The saved or last chosen path is selected again. The asynchronous notification then loads it
    // through comboBoxChanged, and a path no longer present selects id 0.
    const int index = arpPresetFiles.indexOf (selectedPresetPath);
    presetList->setSelectedId (index + 1, juce::sendNotificationAsync);
}

void ArpEditor::savePreset()
{
    // The callback may run after the page is gone, so it holds only a weak reference and returns
    // when that is null or the dialog was cancelled.
    chooseSaveFile (
        arpPresetsFolder, [safeThis = juce::WeakReference<ArpEditor> (this)] (const juce::File& file) {
            if (safeThis == nullptr || file == juce::File())
                return;
            auto& page = *safeThis;
            // Appended, so that a typed "Run v1.2" keeps its ".2".
            const auto target =
                file.hasFileExtension ("xml") ? file : file.getSiblingFile (file.getFileName() + ".xml");
            // A failed write is told and leaves the list and its selection as they are.
            if (const auto written = ArpPresetFiles::save (*page.arpSequencer, target); !written)
                return WriteFailureAlert::tell (page, WriteFailureAlert::arpPresetNotSaved, written);
            // The new file is recorded before the rebuild, so the rebuild selects it.
            page.selectedPresetPath = target.getFullPathName();
            page.refreshPresetList();
        });
}

void ArpEditor::comboBoxChanged (juce::ComboBox* box)
{
    if (box == presetList.get())
    {
        const int id = presetList->getSelectedId();
        // Id 0 or an id past the list gives an empty path, which loads with an empty File.
        const auto path = juce::isPositiveAndNotGreaterThan (id, arpPresetFiles.size()) && id > 0
                              ? arpPresetFiles[id - 1]
                              : juce::String();
        ArpPresetFiles::load (*arpSequencer, path.isEmpty() ? juce::File() : juce::File (path));
        return;
    }
    for (size_t i = 0; i < 2; ++i)
    {
        if (box != arpTargetComboBoxes[i].get())
            continue;
        // Rows are bound first, so a row taken for this source is the one that is updated.
        bindTargetRows();
        // A "no destination" or unknown id falls outside destinationNames and sends an empty
        // destination.
        const int id = box->getSelectedId() - MatrixTree::firstDestinationItemId;
        const auto dest =
            juce::isPositiveAndBelow (id, destinationNames.size()) ? destinationNames[id] : juce::String();
        // An unbound row gives -1 here, and setConnection receives it as it is.
        const int row = modMatrixTree->tree.indexOf (boundRows[i]);
        const float depth =
            boundRows[i].isValid() ? (float) boundRows[i].getProperty (MatrixTree::IDs::depth, 1.0) : 1.0f;
        modMatrixTree->setConnection (row, arpModSourceNames[i], dest, depth);
    }
}

void ArpEditor::sliderValueChanged (juce::Slider* slider)
{
    for (size_t i = 0; i < 2; ++i)
    {
        if (slider != arpTargetSendKnobs[i].get())
            continue;
        // With a bound row only its depth changes. Otherwise a free connection is claimed for this
        // source with destination "none".
        const auto value = (float) slider->getValue();
        if (boundRows[i].isValid())
            boundRows[i].setProperty (MatrixTree::IDs::depth, value, nullptr);
        else
            modMatrixTree->setConnection (modMatrixTree->findFreeConnection(), arpModSourceNames[i], "none",
                                          value);
    }
}

void ArpEditor::bindTargetRows()
{
    const auto& tree = modMatrixTree->tree;
    for (size_t i = 0; i < 2; ++i)
    {
        juce::ValueTree found;
        // A row already carrying this source is preferred, then a row with an empty source. The
        // second source may never take the first source's row.
        for (const auto& wanted : {arpModSourceNames[i], juce::String()})
        {
            for (const auto& row : tree)
                if (row.getProperty (MatrixTree::IDs::source).toString() == wanted &&
                    !(i == 1 && row == boundRows[0]))
                {
                    found = row;
                    break;
                }
            if (found.isValid())
                break;
        }
        // If nothing is found the old binding stays. Listening moves with the binding, so only the
        // bound rows report changes.
        if (found.isValid() && found != boundRows[i])
        {
            boundRows[i].removeListener (this);
            boundRows[i] = found;
            boundRows[i].addListener (this);
        }
    }
}

void ArpEditor::syncTargetControls()
{
    bindTargetRows();
    for (size_t i = 0; i < 2; ++i)
    {
        const auto& row = boundRows[i];
        if (!row.isValid())
            continue;
        auto& box = *arpTargetComboBoxes[i];
        // A bound row whose source is no longer this one shows "no destination" and leaves the
        // knob as it is.
        if (row.getProperty (MatrixTree::IDs::source).toString() != arpModSourceNames[i])
        {
            box.setSelectedId (MatrixTree::noDestinationItemId, juce::dontSendNotification);
            continue;
        }
        const int index = destinationNames.indexOf (row.getProperty (MatrixTree::IDs::dest).toString());
        box.setSelectedId (index >= 0 ? index + MatrixTree::firstDestinationItemId
                                      : MatrixTree::noDestinationItemId,
                           juce::dontSendNotification);
        arpTargetSendKnobs[i]->setValue ((float) (double) row.getProperty (MatrixTree::IDs::depth, 1.0),
                                         juce::dontSendNotification);
    }
}

void ArpEditor::fillTargetMenus()
{
    const auto menu = modMatrixTree->buildTargetMenu();
    for (auto& box : arpTargetComboBoxes)
    {
        // The selection is kept by position, because the rebuilt menu may give the same item a
        // different id.
        const int position = selectedPosition (*box);
        box->clear (juce::dontSendNotification);
        *box->getRootMenu() = menu;
        box->setSelectedId (position >= 0 ? box->getItemId (position) : 0, juce::dontSendNotification);
    }
}

void ArpEditor::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    // Only changes to source, destination or depth affect the two target rows.
    if (property == MatrixTree::IDs::source || property == MatrixTree::IDs::dest ||
        property == MatrixTree::IDs::depth)
        syncTargetControls();
}

void ArpEditor::valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&)
{
    // An added, removed or reordered row can change which rows are bound, so the binding and the
    // controls are checked again.
    syncTargetControls();
}

void ArpEditor::valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int)
{
    syncTargetControls();
}

void ArpEditor::valueTreeChildOrderChanged (juce::ValueTree&, int, int)
{
    syncTargetControls();
}

void ArpEditor::valueTreeRedirected (juce::ValueTree&)
{
    syncTargetControls();
}
