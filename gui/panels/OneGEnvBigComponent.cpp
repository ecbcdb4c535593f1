/*
 * Builds the large editor of one graphical envelope: the curve view, knobs and switches made from
 * the envelope's parameters with the undo manager, a target menu tied to the modulation matrix,
 * grid, snap and step controls, and a presets menu. The grid, snap and step controls write into
 * the envelope. The envelope's change broadcast writes them back without notification, so every
 * view of the same envelope stays in step without feedback. The presets menu comes from a single
 * walk of the presets folder; item ids index presetFiles, and choosing one loads that file into
 * the envelope. A timer that runs only while the component is visible swaps the free and synced
 * rate knobs and moves the play marker.
 */
#include "gui/panels/OneGEnvBigComponent.h"

#include "core/DataFolders.h"
#include "core/FolderWalk.h"
#include "gui/WriteFailureAlert.h"
#include "gui/panels/RyxGEnvComponent.h"
#include "gui/panels/SectionPanelParts.h"
#include "plugin/RyxAudioProcessor.h"
#include "synth/modulation/MatrixTree.h"

#include <algorithm>
#include <cerrno>
#include <vector>

namespace
{
void stepKnob (juce::Slider& knob, double by)
{
    // sendNotificationSync makes sliderValueChanged write the new grid size into the envelope
    // before this returns.
    knob.setValue (knob.getValue() + by, juce::sendNotificationSync);
}
} // namespace

// The movement watcher watches this very component, which is how componentVisibilityChanged starts
// and stops the timer.
OneGEnvBigComponent::OneGEnvBigComponent (const juce::String& name, RyxAudioProcessor* p, int index)
    : juce::ComponentMovementWatcher (this), processor (*p), undoManager (&p->undoManager),
      modMatrix (p->synth.modMatrixTree.get()),
      presetsFolder (getPresetsFolder().getChildFile (RyxGEnv::presetFolderName)),
      parameters (p->synthParameters.gEnvs[(size_t) index]), genvIndex (index)
{
    snapButton.setName ("genvEditorSnapButton");
    stepButton.setName ("genvEditorStepButton");
    setName (name);

    // Made first, because getGEnv() reaches the envelope through this view and is used further
    // down.
    functionView = std::make_unique<GEnvFunctionComp> (processor.gEnvs[index]);
    functionView->setName ("genvEditorFunction");
    addAndMakeVisible (*functionView);

    const std::pair<std::unique_ptr<ParamSlider>*, std::pair<PluginParameter*, const char*>> knobs[] = {
        {&amountKnob, {parameters.amount, "genvEditorAmountKnob"}},
        {&rateKnob, {parameters.rate, "genvEditorRateKnob"}},
        {&syncedRateKnob, {parameters.syncRate, "genvEditorSyncedRateKnob"}},
        {&phaseKnob, {parameters.phase, "genvEditorPhaseKnob"}}};
    for (const auto& [knob, what] : knobs)
    {
        *knob = SectionPanelParts::makeKnob (what.first, what.second, undoManager, this);
        addAndMakeVisible (**knob);
    }
    // Interval 0 makes the free rate knob continuous, whatever step it was given when made.
    rateKnob->setRange (rateKnob->getMinimum(), rateKnob->getMaximum(), 0.0);

    loopButton = SectionPanelParts::makeSwitch ("genvEditorLoopButton", parameters.loop, undoManager);
    retrigButton = SectionPanelParts::makeSwitch ("genvEditorRetrigButton", parameters.retrig, undoManager);
    syncButton = SectionPanelParts::makeSwitch ("genvEditorSyncButton", parameters.sync, undoManager);
    for (auto* button : {loopButton.get(), retrigButton.get(), syncButton.get()})
        addAndMakeVisible (button);

    // Filled before the attachment exists, since the attachment selects its row's destination as
    // soon as it is built.
    SectionPanelParts::fillTargetMenu (targetBox, *modMatrix, -1);
    targetArrows.setName ("genvEditorTargetComboBoxArrows");
    addAndMakeVisible (targetArrows);
    addAndMakeVisible (targetBox);
    // The envelope's name is the source name the attachment looks for in the matrix rows.
    targetAttachment =
        std::make_unique<ModulationComboboxAttachement> (modMatrix, getGEnv().name, &targetBox);

    for (juce::Button* button : {(juce::Button*) &snapButton, (juce::Button*) &stepButton,
                                 (juce::Button*) &clearButton, (juce::Button*) &saveAsButton})
    {
        addAndMakeVisible (button);
        button->addListener (this);
    }

    presetsBox.setTextWhenNothingSelected ("NONE");
    presetsBox.addListener (this);
    presetsArrows.setName ("genvPresetsComboBoxArrows");
    addAndMakeVisible (presetsArrows);
    addAndMakeVisible (presetsBox);

    SectionPanelParts::setUpGridKnob (gridSizeHKnob, "genvEditorGridSizeHKnob");
    SectionPanelParts::setUpGridKnob (gridSizeVKnob, "genvEditorGridSizeVKnob");
    for (auto* knob : {&gridSizeHKnob, &gridSizeVKnob})
    {
        knob->addListener (this);
        addAndMakeVisible (knob);
    }
    for (auto* button : {&gridSizeHIncButton, &gridSizeHDecButton, &gridSizeVIncButton, &gridSizeVDecButton})
    {
        addAndMakeVisible (button);
        button->addListener (this);
    }

    getGEnv().addChangeListener (this);
    // One call by hand shows the envelope's current grid, snap and step state now instead of at
    // its next change.
    changeListenerCallback (&getGEnv());
    for (auto* destination : modMatrix->destinations)
        destination->addChangeListener (this);

    rebuildPresetsMenu();
}

OneGEnvBigComponent::~OneGEnvBigComponent()
{
    // The timer is stopped before any teardown so no tick runs meanwhile. The attachment is
    // released while targetBox still exists.
    stopTimer();
    for (auto* destination : modMatrix->destinations)
        destination->removeChangeListener (this);
    getGEnv().removeChangeListener (this);
    targetAttachment.reset();
}

//==================================================================================================
void OneGEnvBigComponent::rebuildPresetsMenu()
{
    // presetFiles is emptied together with the menu, since a menu id is a position in it plus one.
    presetsBox.clear (juce::dontSendNotification);
    presetFiles.clear();
    // A missing folder leaves an empty menu, and the selection below then shows "NONE".
    if (presetsFolder.isDirectory())
        buildPresetsMenu (*presetsBox.getRootMenu(), presetsFolder);
    selectCurrentPreset();
}

void OneGEnvBigComponent::buildPresetsMenu (juce::PopupMenu& menu, const juce::File& folder)
{
    // One walk of the whole tree. Each entry joins the folder it sits in; a preset file marks its
    // folder and the folders above it as holding presets. Hidden entries are left out with what
    // they hold, as the framework's listing leaves them out.
    struct Item
    {
        juce::File file;
        bool isFolder = false;
        int parent = -1; // -1: the folder listed
        juce::String sortKey;
        std::vector<int> children;
        bool holdsPresets = false;
    };
    std::vector<Item> items;
    std::vector<int> top;
    // Marks a folder that is hidden or lies under a hidden one; its entries find parent == hidden
    // and are skipped with it.
    constexpr int hidden = -2;
    // One slot per folder the walk reports, hidden ones included, so found.parent always indexes
    // the right slot.
    std::vector<int> itemOfFolder; // each folder's item, by the walk's numbers
    // For "*.GnvPr" this gives ".GnvPr".
    const auto extension = presetWildcard.fromFirstOccurrenceOf ("*", false, false);

    FolderWalk::walk (folder, true, FolderWalk::Find::filesAndFolders, [&] (const FolderWalk::Entry& found) {
        // A negative found.parent means the entry sits directly in the listed folder.
        const int parent = found.parent < 0 ? -1 : itemOfFolder[(size_t) found.parent];
        const bool isHidden = parent == hidden || found.file.getFileName().startsWithChar ('.');
        if (found.isFolder)
            itemOfFolder.push_back (isHidden ? hidden : (int) items.size());
        if (isHidden)
            return true;

        // Marking climbs from the file's folder through its parents and stops at the first one
        // already marked, since all above it were marked with it. A file directly in the listed
        // folder marks nothing.
        if (!found.isFolder)
        {
            // A folder holds presets by the wildcard's own letter case, as the framework's search
            // matched it; a file is listed by its extension in any letter case.
            if (parent >= 0 && !items[(size_t) parent].holdsPresets &&
                FolderWalk::matchesWildcard (found.file.getFileName(), presetWildcard))
                for (int i = parent; i >= 0 && !items[(size_t) i].holdsPresets; i = items[(size_t) i].parent)
                    items[(size_t) i].holdsPresets = true;
            if (!found.file.hasFileExtension (extension))
                return true;
        }

        (parent < 0 ? top : items[(size_t) parent].children).push_back ((int) items.size());
        // The entries of one folder share its path: compared from the separator before their
        // names they sort as their full paths do, naturally, ignoring case.
        items.push_back ({found.file, found.isFolder, parent, "/" + found.file.getFileName(), {}, false});
        return true;
    });

    // The entries a menu shows, in order: folders without presets left out, then the first
    // maxItemsPerMenu in name order.
    const auto shown = [&items] (std::vector<int> indices) {
        // Folders holding no presets are dropped, while files are always kept.
        indices.erase (std::remove_if (indices.begin(), indices.end(),
                                       [&items] (int i) {
                                           return items[(size_t) i].isFolder &&
                                                  !items[(size_t) i].holdsPresets;
                                       }),
                       indices.end());
        FolderWalk::keepFirstInNaturalOrder (
            indices, (size_t) maxItemsPerMenu,
            [&items] (int i) -> const juce::String& { return items[(size_t) i].sortKey; });
        return indices;
    };

    // Depth first, as the ids run: a sub-menu is finished, then added to its parent's menu.
    struct Level
    {
        std::vector<int> entries;
        size_t next = 0;
        int folderItem = -1;
        juce::PopupMenu subMenu;
    };
    std::vector<Level> levels;
    // The root level has folderItem -1 and adds straight into the given menu.
    levels.push_back ({shown (std::move (top)), 0, -1, {}});
    while (!levels.empty())
    {
        auto& level = levels.back();
        auto& target = levels.size() == 1 ? menu : level.subMenu;
        if (level.next == level.entries.size())
        {
            // Moved out before pop_back destroys the level that the reference points to.
            auto finished = std::move (levels.back());
            levels.pop_back();
            if (!levels.empty())
            {
                auto& parentMenu = levels.size() == 1 ? menu : levels.back().subMenu;
                // A sub-menu is added only once all of it is built. Example: root entries [folder
                // A with x and y, file z] give x id 1, y id 2, then "A" is added, then z gets id
                // 3.
                parentMenu.addSubMenu (items[(size_t) finished.folderItem].file.getFileName(),
                                       finished.subMenu);
            }
            continue;
        }

        // next is advanced before any push, so the level resumes at its following entry.
        const int index = level.entries[level.next++];
        auto& item = items[(size_t) index];
        if (item.isFolder)
        {
            // Continue straight after the push, because push_back may move levels and leave level
            // and target dangling. Each folder is entered once, so its moved-out children are
            // never read again.
            levels.push_back ({shown (std::move (item.children)), 0, index, {}});
            continue;
        }
        // Id = position in presetFiles + 1, which leaves id 0 for "nothing selected".
        target.addItem (presetFiles.size() + 1, item.file.getFileNameWithoutExtension());
        presetFiles.add (item.file.getFullPathName());
    }
}

void OneGEnvBigComponent::selectCurrentPreset()
{
    const juce::File current (currentPresetFile.isEmpty() ? juce::File() : juce::File (currentPresetFile));
    // A remembered preset that is gone or not listed gives index -1, and so id 0, which shows
    // "NONE".
    const int index = current.existsAsFile() ? presetFiles.indexOf (currentPresetFile) : -1;
    presetsBox.setSelectedId (index + 1, juce::dontSendNotification);
}

void OneGEnvBigComponent::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &presetsBox)
        return;
    const int k = presetsBox.getSelectedId() - 1;
    // An id outside the list clears the current preset; a chosen file is then loaded into the
    // envelope.
    currentPresetFile = juce::isPositiveAndBelow (k, presetFiles.size()) ? presetFiles[k] : juce::String();
    if (currentPresetFile.isNotEmpty())
        getGEnv().loadPresetFile (juce::File (currentPresetFile)); // an unusable file leaves the curve
}

void OneGEnvBigComponent::saveAs()
{
    // Made first so the chooser opens inside the folder even on the very first save.
    presetsFolder.createDirectory();
    fileChooser = std::make_unique<juce::FileChooser> ("Save as...", presetsFolder, presetWildcard);
    // The chooser runs asynchronously; if the editor is gone when it returns, the callback does
    // nothing.
    juce::Component::SafePointer<OneGEnvBigComponent> self (this);
    fileChooser->launchAsync (
        juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
            juce::FileBrowserComponent::warnAboutOverwriting,
        [self] (const juce::FileChooser& chooser) {
            if (self == nullptr)
                return;
            const auto file = chooser.getResult();
            // A cancelled chooser returns an empty File, and then nothing is written.
            if (file != juce::File())
                WriteFailureAlert::tell (*self, WriteFailureAlert::envelopePresetNotSaved,
                                         self->savePreset (file));
        });
}

UserFileWriter::Result OneGEnvBigComponent::savePreset (juce::File file)
{
    // Appended, so that a typed "Swell v1.2" keeps its ".2".
    if (!file.hasFileExtension (RyxGEnv::presetExtension))
        file = file.getSiblingFile (file.getFileName() + RyxGEnv::presetExtension);
    const auto xml = getGEnv().createXml ("GEnvPreset");
    // Without XML nothing touches the disk: the result names the file, with failure other and
    // error EINVAL.
    if (xml == nullptr)
    {
        UserFileWriter::Result nothing;
        nothing.file = file;
        nothing.failure = UserFileWriter::Failure::other;
        nothing.error = EINVAL;
        return nothing;
    }
    const auto written = UserFileWriter::writeXml (file, *xml);
    // Only a successful write makes the file current and lists it again, so the new preset appears
    // and is selected.
    if (written)
    {
        currentPresetFile = file.getFullPathName();
        rebuildPresetsMenu();
    }
    return written;
}

//==================================================================================================
void OneGEnvBigComponent::componentVisibilityChanged()
{
    if (isVisible())
        startTimer (RyxGEnvComponent::timerMs);
    else
        stopTimer();
}

void OneGEnvBigComponent::timerCallback()
{
    // A sync value above 0.5 counts as on, showing the synced rate knob instead of the free one.
    const bool synced = parameters.sync->getValue() > 0.5f;
    rateKnob->setVisible (!synced);
    syncedRateKnob->setVisible (synced);

    const float position = RyxGEnvComponent::playPositionOf (processor, genvIndex);
    // Repaints only when the marker moved, so idle ticks cost nothing.
    if (position != functionView->playPosition)
    {
        functionView->playPosition = position;
        functionView->repaint();
    }
}

void OneGEnvBigComponent::sliderValueChanged (juce::Slider* slider)
{
    // The envelope's change broadcast then sets the knob again without notification, so this does
    // not loop.
    if (slider == &gridSizeHKnob)
        getGEnv().setGridX (RyxGEnvComponent::gridSizeOf (slider->getValue()));
    else if (slider == &gridSizeVKnob)
        getGEnv().setGridY (RyxGEnvComponent::gridSizeOf (slider->getValue()));
}

void OneGEnvBigComponent::buttonStateChanged (juce::Button* button)
{
    // Reads the toggle state on every state change of the button and writes it into the envelope.
    if (button == &snapButton)
        getGEnv().setSnapToGrid (snapButton.getToggleState());
    else if (button == &stepButton)
        getGEnv().setStepMode (stepButton.getToggleState());
}

void OneGEnvBigComponent::buttonClicked (juce::Button* button)
{
    if (button == &clearButton)
    {
        // Clear drops the view's hover mark as well as resetting the envelope's nodes.
        functionView->clearHover();
        functionView->repaint();
        getGEnv().resetNodes();
    }
    else if (button == &gridSizeHIncButton)
        stepKnob (gridSizeHKnob, 1.0);
    else if (button == &gridSizeHDecButton)
        stepKnob (gridSizeHKnob, -1.0);
    else if (button == &gridSizeVIncButton)
        stepKnob (gridSizeVKnob, 1.0);
    else if (button == &gridSizeVDecButton)
        stepKnob (gridSizeVKnob, -1.0);
    else if (button == &saveAsButton)
        saveAs();
    else
        buttonStateChanged (button);
}

void OneGEnvBigComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto& gEnv = getGEnv();
    if (source == &gEnv)
    {
        // Set without notification, so showing the envelope's values does not write them straight
        // back into it.
        gridSizeHKnob.setValue (gEnv.getGridX(), juce::dontSendNotification);
        gridSizeVKnob.setValue (gEnv.getGridY(), juce::dontSendNotification);
        snapButton.setToggleState (gEnv.getSnapToGrid(), juce::dontSendNotification);
        stepButton.setToggleState (gEnv.getStepMode(), juce::dontSendNotification);
        return;
    }
    // Any other broadcaster is a matrix destination; the target menu is filled again, keeping the
    // selected position.
    SectionPanelParts::fillTargetMenu (targetBox, *modMatrix, targetBox.getSelectedItemIndex());
}
