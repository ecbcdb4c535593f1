/*
 * Builds the large envelope pop-up: one editor per envelope of the processor, each covering the
 * whole component, and one toggle per envelope, all in one radio group. selectGEnv keeps one
 * editor visible and its toggle on. Tab presses arrive through buttonClicked or
 * buttonStateChanged, and each selects by the toggle's position in tabButtons. The close button
 * only hides the component.
 */
#include "gui/panels/RyxGEnvBigComponent.h"

#include "plugin/RyxAudioProcessor.h"

RyxGEnvBigComponent::RyxGEnvBigComponent (const juce::String& name, RyxAudioProcessor* p)
    : ImageBasedComponent (juce::String()), processor (*p), undoManager (&p->undoManager)
{
    setName (name);
    for (int i = 0; i < processor.gEnvs.size(); ++i)
        addAndMakeVisible (
            editors.add (new OneGEnvBigComponent ("genvBigComp" + juce::String (i + 1), p, i)));
    for (int i = 0; i < processor.gEnvs.size(); ++i)
    {
        auto* tab = tabButtons.add (new StripImageToggle());
        tab->setName ("buttonGenv" + juce::String (i + 1));
        tab->addListener (this);
        tab->setRadioGroupId (tabRadioGroup);
        addAndMakeVisible (tab);
    }
    addAndMakeVisible (closeButton);
    closeButton.setTriggeredOnMouseDown (true);
    closeButton.addListener (this);
    // selectedIndex starts at -1, so this first call is not skipped and it hides every editor
    // except the first.
    selectGEnv (0);
}

RyxGEnvBigComponent::~RyxGEnvBigComponent()
{
    tabButtons.clear();
    closeButton.removeListener (this);
    editors.clear();
}

void RyxGEnvBigComponent::selectGEnv (int index)
{
    if (index == selectedIndex)
        return;
    selectedIndex = index;
    for (int i = 0; i < editors.size(); ++i)
    {
        // tabButtons[i] yields null when there are fewer toggles than editors, so the loop still
        // sets the visibility of every editor.
        if (auto* tab = tabButtons[i])
            tab->setToggleState (i == index, juce::dontSendNotification);
        editors[i]->setVisible (i == index);
    }
}

void RyxGEnvBigComponent::resized()
{
    ImageBasedComponent::resized();
    for (auto* editor : editors)
        editor->setBounds (getLocalBounds());
}

void RyxGEnvBigComponent::buttonClicked (juce::Button* button)
{
    if (button == &closeButton)
        setVisible (false);
    else
        buttonStateChanged (button);
}

void RyxGEnvBigComponent::buttonStateChanged (juce::Button* button)
{
    // A button that is not a tab toggle, such as the close button, gives -1 and is ignored. A
    // toggle going off is ignored too, because the radio group turns the newly pressed one on.
    const int index = tabButtons.indexOf (dynamic_cast<StripImageToggle*> (button));
    if (index >= 0 && button->getToggleState())
        selectGEnv (index);
}
