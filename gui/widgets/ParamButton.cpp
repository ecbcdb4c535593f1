/*
 * Keeps an owned button and a parameter in step both ways. A press writes 1 or 0 through
 * ParameterEdit::apply. A 40 ms timer, run only while the component's own visible flag is set,
 * copies the parameter back into the toggle state.
 */
#include "gui/widgets/ParamButton.h"

#include "gui/widgets/ParameterEdit.h"

ParamButton::ParamButton (const juce::String& name, juce::Button* ownedButton, PluginParameter* p,
                          juce::UndoManager* um, bool invert)
    : juce::Component (name), juce::ComponentMovementWatcher (this), button (ownedButton), parameter (p),
      undoManager (um), inverted (invert)
{
    setPaintingIsUnclipped (true);
    addAndMakeVisible (*button);
    button->setTriggeredOnMouseDown (true);
    button->addListener (this);
    button->setWantsKeyboardFocus (false);
}

ParamButton::~ParamButton()
{
    button->removeListener (this);
    stopTimer();
}

bool ParamButton::isOnFor (float normalisedValue, bool invert)
{
    // Exactly 0.5 shows as off in both modes.
    return invert ? normalisedValue < 0.5f : normalisedValue > 0.5f;
}

void ParamButton::resized()
{
    button->setBounds (getLocalBounds());
}

void ParamButton::buttonClicked (juce::Button*)
{
    const bool on = button->getToggleState();
    // The value written is the toggle state xor inverted, so an inverted button turning on writes
    // 0.
    ParameterEdit::apply (*parameter, (on != inverted) ? 1.0f : 0.0f, undoManager);
}

void ParamButton::timerCallback()
{
    const bool on = isOnFor (parameter->getValue(), inverted);
    // The button is touched only when it differs, and then without notification, so polling never
    // reaches buttonClicked and records no edit.
    if (on != button->getToggleState())
        button->setToggleState (on, juce::dontSendNotification);
}

void ParamButton::componentVisibilityChanged()
{
    if (isVisible())
    {
        // Refreshes at once on showing rather than waiting up to 40 ms.
        timerCallback();
        startTimer (40);
    }
    else
    {
        stopTimer();
    }
}
