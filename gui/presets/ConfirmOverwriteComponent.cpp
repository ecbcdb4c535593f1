/*
 * A skin panel with two buttons that records which one was pressed and broadcasts a change. The
 * listener reads the answer through isConfirmed.
 */
#include "gui/presets/ConfirmOverwriteComponent.h"

ConfirmOverwriteComponent::ConfirmOverwriteComponent() : ImageBasedComponent (juce::String())
{
    for (auto* button : {&confirmButton, &cancelButton})
    {
        addAndMakeVisible (button);
        button->addListener (this);
    }
}

ConfirmOverwriteComponent::~ConfirmOverwriteComponent()
{
    confirmButton.removeListener (this);
    cancelButton.removeListener (this);
}

void ConfirmOverwriteComponent::buttonClicked (juce::Button* button)
{
    // Any button other than the confirm button counts as declining.
    confirmed = button == &confirmButton;
    sendChangeMessage();
}
