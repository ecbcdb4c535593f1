#include "gui/panels/OneGEnvBigComponent.h"

#include "core/DataFolders.h"
#include "gui/panels/RyxGEnvComponent.h"
#include "gui/panels/SectionPanelParts.h"
#include "plugin/RyxAudioProcessor.h"
#include "synth/modulation/MatrixTree.h"

namespace
{
void stepKnob (juce::Slider& knob, double by)
{
    knob.setValue (knob.getValue() + by, juce::sendNotificationSync);
}
} // namespace

OneGEnvBigComponent::OneGEnvBigComponent (const juce::String& name, RyxAudioProcessor* p, int index)
    : juce::ComponentMovementWatcher (this), processor (*p), undoManager (&p->undoManager),
      modMatrix (p->synth.modMatrixTree.get()),
      presetsFolder (getPresetsFolder().getChildFile (RyxGEnv::presetFolderName)),
      parameters (p->synthParameters.gEnvs[(size_t) index]), genvIndex (index)
{
    snapButton.setName ("genvEditorSnapButton");
    stepButton.setName ("genvEditorStepButton");
    setName (name);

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
    rateKnob->setRange (rateKnob->getMinimum(), rateKnob->getMaximum(), 0.0);

    loopButton = SectionPanelParts::makeSwitch ("genvEditorLoopButton", parameters.loop, undoManager);
    retrigButton = SectionPanelParts::makeSwitch ("genvEditorRetrigButton", parameters.retrig, undoManager);
    syncButton = SectionPanelParts::makeSwitch ("genvEditorSyncButton", parameters.sync, undoManager);
    for (auto* button : {loopButton.get(), retrigButton.get(), syncButton.get()})
        addAndMakeVisible (button);

    SectionPanelParts::fillTargetMenu (targetBox, *modMatrix, -1);
    targetArrows.setName ("genvEditorTargetComboBoxArrows");
    addAndMakeVisible (targetArrows);
    addAndMakeVisible (targetBox);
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
    changeListenerCallback (&getGEnv());
    for (auto* destination : modMatrix->destinations)
        destination->addChangeListener (this);

    rebuildPresetsMenu();
}

OneGEnvBigComponent::~OneGEnvBigComponent()
{
    stopTimer();
    for (auto* destination : modMatrix->destinations)
        destination->removeChangeListener (this);
    getGEnv().removeChangeListener (this);
    targetAttachment.reset();
}

//==================================================================================================
void OneGEnvBigComponent::rebuildPresetsMenu()
{
    presetsBox.clear (juce::dontSendNotification);
    presetFiles.clear();
    if (presetsFolder.isDirectory())
        buildPresetsMenu (*presetsBox.getRootMenu(), presetsFolder);
    selectCurrentPreset();
}

void OneGEnvBigComponent::buildPresetsMenu (juce::PopupMenu& menu, const juce::File& folder)
{
    auto children = folder.findChildFiles (
        juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, false, "*");
    if (children.isEmpty())
        return;
    juce::File::NaturalFileComparator order (false);
    children.sort (order);

    const auto extension = presetWildcard.fromFirstOccurrenceOf ("*", false, false);
    for (const auto& child : children)
    {
        if (child.isDirectory())
        {
            bool holdsPresets = false;
            for (const auto& entry : juce::RangedDirectoryIterator (
                     child, true, presetWildcard, juce::File::findFiles | juce::File::ignoreHiddenFiles))
            {
                juce::ignoreUnused (entry);
                holdsPresets = true;
                break;
            }
            if (!holdsPresets)
                continue;
            juce::PopupMenu sub;
            buildPresetsMenu (sub, child);
            menu.addSubMenu (child.getFileName(), sub);
        }
        else if (child.hasFileExtension (extension))
        {
            menu.addItem (presetFiles.size() + 1, child.getFileNameWithoutExtension());
            presetFiles.add (child.getFullPathName());
        }
    }
}

void OneGEnvBigComponent::selectCurrentPreset()
{
    const juce::File current (currentPresetFile.isEmpty() ? juce::File() : juce::File (currentPresetFile));
    const int index = current.existsAsFile() ? presetFiles.indexOf (currentPresetFile) : -1;
    presetsBox.setSelectedId (index + 1, juce::dontSendNotification);
}

void OneGEnvBigComponent::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &presetsBox)
        return;
    const int k = presetsBox.getSelectedId() - 1;
    currentPresetFile = juce::isPositiveAndBelow (k, presetFiles.size()) ? presetFiles[k] : juce::String();
    if (currentPresetFile.isNotEmpty())
        getGEnv().loadPresetFile (juce::File (currentPresetFile)); // an unusable file leaves the curve
}

void OneGEnvBigComponent::saveAs()
{
    presetsFolder.createDirectory();
    fileChooser = std::make_unique<juce::FileChooser> ("Save as...", presetsFolder, presetWildcard);
    juce::Component::SafePointer<OneGEnvBigComponent> self (this);
    fileChooser->launchAsync (juce::FileBrowserComponent::saveMode |
                                  juce::FileBrowserComponent::canSelectFiles |
                                  juce::FileBrowserComponent::warnAboutOverwriting,
                              [self] (const juce::FileChooser& chooser) {
                                  if (self == nullptr)
                                      return;
                                  const auto file = chooser.getResult();
                                  if (file != juce::File())
                                      self->savePreset (file);
                              });
}

bool OneGEnvBigComponent::savePreset (juce::File file)
{
    if (!file.hasFileExtension (RyxGEnv::presetExtension))
        file = file.withFileExtension (RyxGEnv::presetExtension);
    const auto xml = getGEnv().createXml ("GEnvPreset");
    if (xml == nullptr || !file.getParentDirectory().createDirectory() || !xml->writeTo (file))
        return false;
    currentPresetFile = file.getFullPathName();
    rebuildPresetsMenu();
    return true;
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
    const bool synced = parameters.sync->getValue() > 0.5f;
    rateKnob->setVisible (!synced);
    syncedRateKnob->setVisible (synced);

    const float position = RyxGEnvComponent::playPositionOf (processor, genvIndex);
    if (position != functionView->playPosition)
    {
        functionView->playPosition = position;
        functionView->repaint();
    }
}

void OneGEnvBigComponent::sliderValueChanged (juce::Slider* slider)
{
    if (slider == &gridSizeHKnob)
        getGEnv().setGridX (RyxGEnvComponent::gridSizeOf (slider->getValue()));
    else if (slider == &gridSizeVKnob)
        getGEnv().setGridY (RyxGEnvComponent::gridSizeOf (slider->getValue()));
}

void OneGEnvBigComponent::buttonStateChanged (juce::Button* button)
{
    if (button == &snapButton)
        getGEnv().setSnapToGrid (snapButton.getToggleState());
    else if (button == &stepButton)
        getGEnv().setStepMode (stepButton.getToggleState());
}

void OneGEnvBigComponent::buttonClicked (juce::Button* button)
{
    if (button == &clearButton)
    {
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
        gridSizeHKnob.setValue (gEnv.getGridX(), juce::dontSendNotification);
        gridSizeVKnob.setValue (gEnv.getGridY(), juce::dontSendNotification);
        snapButton.setToggleState (gEnv.getSnapToGrid(), juce::dontSendNotification);
        stepButton.setToggleState (gEnv.getStepMode(), juce::dontSendNotification);
        return;
    }
    SectionPanelParts::fillTargetMenu (targetBox, *modMatrix, targetBox.getSelectedItemIndex());
}
