/*
 * Wires the compact envelope panel to its envelope, its parameters and the modulation matrix. The
 * parameter knobs and switches are made by SectionPanelParts with the undo manager. The grid knob,
 * its step buttons and snap write straight to the envelope, whose broadcast then puts its grid and
 * snap back into the controls. A change from any matrix destination refills the target menu and
 * keeps the item selected. A 40 ms timer runs only while the panel is visible; it swaps the rate
 * knobs by the sync switch and moves the play marker.
 */
#include "gui/panels/RyxGEnvComponent.h"

#include "gui/panels/SectionPanelParts.h"
#include "plugin/RyxAudioProcessor.h"
#include "synth/RyxVoice.h"
#include "synth/modulation/MatrixTree.h"

#include <cmath>

RyxGEnvComponent::RyxGEnvComponent (const juce::String& name, RyxAudioProcessor* p, GEnvParameters& set,
                                    RyxGEnv* gEnv, int index)
    : juce::ComponentMovementWatcher (this), processor (*p), undoManager (&p->undoManager), parameters (set),
      modMatrix (p->synth.modMatrixTree.get()), functionView (gEnv), genvIndex (index)
{
    setName (name);
    // Each matrix destination is listened to so the target menu can be refilled when it changes,
    // and the destructor removes the same listeners.
    for (auto* destination : modMatrix->destinations)
        destination->addChangeListener (this);

    functionView.setName ("GEnvFunction");
    addAndMakeVisible (functionView);

    SectionPanelParts::setUpGridKnob (gridSizeHKnob, "GEnvGridSizeHKnob");
    gridSizeHKnob.addListener (this);
    addAndMakeVisible (gridSizeHKnob);
    for (auto* button : {&gridSizeHIncButton, &gridSizeHDecButton})
    {
        addAndMakeVisible (button);
        button->addListener (this);
    }

    amountKnob = addKnob (parameters.amount, "GEnvAmountKnob");
    rateKnob = addKnob (parameters.rate, "GEnvRateKnob");
    // An interval of 0 makes the rate knob move continuously, whatever step makeKnob gave it.
    rateKnob->setRange (rateKnob->getMinimum(), rateKnob->getMaximum(), 0.0);
    syncedRateKnob = addKnob (parameters.syncRate, "GEnvSyncedRateKnob");
    phaseKnob = addKnob (parameters.phase, "GEnvPhaseKnob");

    loopButton = SectionPanelParts::makeSwitch ("GEnvLoopButton", parameters.loop, undoManager);
    retrigButton = SectionPanelParts::makeSwitch ("GEnvRetrigButton", parameters.retrig, undoManager);
    syncButton = SectionPanelParts::makeSwitch ("GEnvSyncButton", parameters.sync, undoManager);
    for (auto* button : {loopButton.get(), retrigButton.get(), syncButton.get()})
        addAndMakeVisible (button);

    snapButton.setName ("GEnvSnapButton");
    addAndMakeVisible (snapButton);
    snapButton.addListener (this);

    targetBox.setName ("GEnvTargetComboBox");
    SectionPanelParts::fillTargetMenu (targetBox, *modMatrix, -1);
    targetArrows.setName ("GEnvTargetComboBoxArrows");
    addAndMakeVisible (targetArrows);
    addAndMakeVisible (targetBox);
    targetAttachment = std::make_unique<ModulationComboboxAttachement> (modMatrix, gEnv->name, &targetBox);

    gEnv->addChangeListener (this);
    // Calling the callback once with the envelope itself loads its current grid and snap into the
    // controls before any change is broadcast.
    changeListenerCallback (gEnv);
}

RyxGEnvComponent::~RyxGEnvComponent()
{
    // The timer is stopped first so that no tick runs while the panel is being taken apart.
    stopTimer();
    for (auto* destination : modMatrix->destinations)
        destination->removeChangeListener (this);
    functionView.getGEnv()->removeChangeListener (this);
    targetAttachment.reset();
}

std::unique_ptr<ParamSlider> RyxGEnvComponent::addKnob (PluginParameter* parameter, const juce::String& name)
{
    auto knob = SectionPanelParts::makeKnob (parameter, name, undoManager, this);
    addAndMakeVisible (*knob);
    return knob;
}

int RyxGEnvComponent::gridSizeOf (double knobValue)
{
    // Under the default rounding mode std::nearbyint rounds ties to even. For example, 2.5 gives 2
    // and 3.5 gives 4, while 0.4 gives 0 and is raised to 1. NaN or infinity give 1.
    return std::isfinite (knobValue) ? juce::jmax (1, (int) std::nearbyint (knobValue)) : 1;
}

float RyxGEnvComponent::playPositionOf (RyxAudioProcessor& p, int index)
{
    // Only the most recently started voice is shown, and its own copy of the envelope holds the
    // phase.
    auto* voice = p.synth.getNewestStartedVoice();
    if (voice == nullptr)
        return -1.0f;
    const auto& copy = voice->getModulators().getGEnv (index);
    const float phase = copy.getPhase();
    // For example, a phase of 1.3 shows as 1, and a NaN phase or a stopped copy shows as 0, so -1
    // stays reserved for the case with no voice.
    return copy.isRunning() && std::isfinite (phase) ? juce::jlimit (0.0f, 1.0f, phase) : 0.0f;
}

void RyxGEnvComponent::componentVisibilityChanged()
{
    if (isVisible())
        startTimer (timerMs);
    else
        stopTimer();
}

void RyxGEnvComponent::timerCallback()
{
    // Any value above 0.5 counts as synced.
    const bool synced = parameters.sync->getValue() > 0.5f;
    rateKnob->setVisible (!synced);
    syncedRateKnob->setVisible (synced);

    const float position = playPositionOf (processor, genvIndex);
    // Repainting only when the position changes keeps an idle envelope from redrawing on every 40
    // ms tick.
    if (position != functionView.playPosition)
    {
        functionView.playPosition = position;
        functionView.repaint();
    }
}

void RyxGEnvComponent::sliderValueChanged (juce::Slider* slider)
{
    // Other sliders that reach this listener are ignored here.
    if (slider == &gridSizeHKnob)
        functionView.getGEnv()->setGridX (gridSizeOf (slider->getValue()));
}

void RyxGEnvComponent::buttonClicked (juce::Button* button)
{
    auto* gEnv = functionView.getGEnv();
    if (button == &snapButton)
        gEnv->setSnapToGrid (snapButton.getToggleState());
    else if (button == &gridSizeHIncButton)
        gridSizeHKnob.setValue (gridSizeHKnob.getValue() + 1.0, juce::sendNotificationSync);
    else if (button == &gridSizeHDecButton)
        gridSizeHKnob.setValue (gridSizeHKnob.getValue() - 1.0, juce::sendNotificationSync);
}

void RyxGEnvComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* gEnv = functionView.getGEnv();
    // Grid and snap come back with dontSendNotification, so setting them does not loop into
    // setGridX or setSnapToGrid.
    if (source == gEnv)
    {
        gridSizeHKnob.setValue (gEnv->getGridX(), juce::dontSendNotification);
        snapButton.setToggleState (gEnv->getSnapToGrid(), juce::dontSendNotification);
        return;
    }
    // Any other source is a matrix destination, so the target menu is rebuilt with the current
    // selection kept.
    SectionPanelParts::fillTargetMenu (targetBox, *modMatrix, targetBox.getSelectedItemIndex());
}
