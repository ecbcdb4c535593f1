/*
 * A yes/no skin panel for removing a user tag. A click stores the answer and broadcasts a change,
 * and the owner reads the answer with isConfirmed.
 */
#include "gui/presets/ConfirmRemoveUserTag.h"

ConfirmRemoveUserTag::ConfirmRemoveUserTag() : ImageBasedComponent (juce::String())
{
    setName ("removeUserTagComp");
    for (auto* button : {&okButton, &cancelButton})
    {
        addAndMakeVisible (button);
        button->addListener (this);
    }
}

ConfirmRemoveUserTag::~ConfirmRemoveUserTag()
{
    okButton.removeListener (this);
    cancelButton.removeListener (this);
}

void ConfirmRemoveUserTag::buttonClicked (juce::Button* button)
{
    // A button that is neither of the two leaves the previous answer in place but still sends the
    // change message.
    if (button == &okButton)
        confirmed = true;
    else if (button == &cancelButton)
        confirmed = false;
    sendChangeMessage();
}
