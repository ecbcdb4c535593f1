#pragma once

#include "gui/skin/ImageBasedComponent.h"
#include "gui/widgets/StripImageButton.h"

/** The browser's question whether a tag goes from every preset: its question is part of its skin
    image. Either button broadcasts a change; isConfirmed tells which one it was. Message thread. */
class ConfirmRemoveUserTag : public ImageBasedComponent,
                             public juce::Button::Listener,
                             public juce::ChangeBroadcaster
{
public:
    ConfirmRemoveUserTag();
    ~ConfirmRemoveUserTag() override;

    void buttonClicked (juce::Button*) override;
    bool isConfirmed() const { return confirmed; }

    StripImageButton okButton{"removeUserTagOkButton"};
    StripImageButton cancelButton{"removeUserTagCancelButton"};

private:
    bool confirmed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConfirmRemoveUserTag)
};
