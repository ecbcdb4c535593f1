/*
 * Runs the header panel for the chord memory. Its on/off and multi-mode buttons are parameter
 * buttons that record undo steps. Reset and learn call the chord device directly. Its preset combo
 * box is a copy of the page's box and has the page as its listener, so choosing a preset here
 * loads the page's entry with the same id. A timer keeps the learn toggle in step with the device.
 * The editor's change messages keep the edit toggle in step with the page's visibility.
 */
#include "gui/chords/RyxCmdFrontPanel.h"

#include "gui/RyxEditor.h"
#include "gui/chords/CMDEditor.h"
#include "plugin/RyxAudioProcessor.h"

RyxCmdFrontPanel::RyxCmdFrontPanel (RyxAudioProcessor* p, CMDEditor* page, RyxEditor* e)
    : processor (p), editor (e), cmdEditor (page), cmd (p->cmd.get())
{
    jassert (processor != nullptr && cmdEditor != nullptr && editor != nullptr);
    editButton.setName ("cmdFrontPanelEditButton");
    learnButton.setName ("cmdFrontPanelLearnButton");
    presetArrows = std::make_unique<NavigationArrowsComp> (&presetsComboBox);
    presetArrows->setName ("cmdFrontPanelPresetArrows");
    setName ("RyxCmdFrontPanelComponent");
    editor->addChangeListener (this);

    onOffButton = std::make_unique<ParamButton> ("cmdFrontPanelButton", new StripImageToggle(),
                                                 processor->cmdActive, &processor->undoManager, false);
    addAndMakeVisible (*onOffButton);
    singleButton = std::make_unique<ParamButton> ("cmdFrontPanelSingleButton", new StripImageToggle(),
                                                  cmd->multiModeParam, &processor->undoManager, false);
    addAndMakeVisible (*singleButton);
    for (auto* b : std::initializer_list<juce::Button*>{&resetButton, &editButton, &learnButton})
    {
        addAndMakeVisible (b);
        b->addListener (this);
    }

    // The menu is copied now, and again whenever the page rebuilds its list through
    // onPresetListChanged.
    copyPresetMenu();
    presetsComboBox.addListener (cmdEditor);
    cmdEditor->onPresetListChanged = [this] { copyPresetMenu(); };
    addAndMakeVisible (*presetArrows);
    addAndMakeVisible (presetsComboBox);
    // Learning can change without any message reaching this panel, for example when the page's
    // learn button is used, so the toggle is polled every 40 ms.
    startTimer (learnPollMs);
}

RyxCmdFrontPanel::~RyxCmdFrontPanel()
{
    stopTimer();
    editor->removeChangeListener (this);
    // The page is held by a SafePointer, so it may already have been deleted. The panel then
    // unhooks nothing.
    if (cmdEditor != nullptr)
    {
        presetsComboBox.removeListener (cmdEditor);
        cmdEditor->onPresetListChanged = nullptr;
    }
}

void RyxCmdFrontPanel::copyPresetMenu()
{
    if (cmdEditor == nullptr)
        return;
    // Clearing the box drops its selection, so the page's selected id is read first and set again
    // after the copy.
    const int shown = cmdEditor->presetsComboBox.getSelectedId();
    presetsComboBox.clear (juce::dontSendNotification);
    *presetsComboBox.getRootMenu() = *cmdEditor->presetsComboBox.getRootMenu();
    presetsComboBox.setSelectedId (shown, juce::dontSendNotification);
}

void RyxCmdFrontPanel::buttonClicked (juce::Button* b)
{
    if (b == &resetButton)
    {
        cmd->setChordOfCurrentInputNote ({});
    }
    else if (b == &editButton)
    {
        // Asks the editor to show or hide the page. The toggle's lit state comes back through
        // changeListenerCallback.
        sendChangeMessage();
    }
    else if (b == &learnButton)
    {
        cmd->setLearning (learnButton.getToggleState());
        cmd->notifyChanged();
    }
}

void RyxCmdFrontPanel::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // The page shows while it and the frame around it are visible.
    auto* frame = cmdEditor != nullptr ? cmdEditor->getParentComponent() : nullptr;
    const bool shown = frame != nullptr && cmdEditor->isVisible() && frame->isVisible();
    editButton.setToggleState (shown, juce::dontSendNotification);
}

void RyxCmdFrontPanel::timerCallback()
{
    // The state is set only when it differs, and without notification, so polling never triggers
    // buttonClicked.
    if (const bool learning = cmd->learning.load(); learning != learnButton.getToggleState())
        learnButton.setToggleState (learning, juce::dontSendNotification);
}

void RyxCmdFrontPanel::cmdPresetChanged (const juce::String& presetFile)
{
    // A file not in the page's list gives -1, so the id is 0 and the box shows nothing selected.
    const int index = cmdEditor != nullptr ? cmdEditor->presetPaths.indexOf (presetFile) : -1;
    presetsComboBox.setSelectedId (index + 1, juce::dontSendNotification);
}
