#pragma once

#include "gui/skin/ImageBasedComponent.h"
#include "gui/widgets/StripImageButton.h"

/** The skin panel that asks whether a preset file may be replaced: its question is part of its
    image. Either button broadcasts a change; isConfirmed tells which one it was. It never hides
    itself. Message thread. */
class ConfirmOverwriteComponent : public ImageBasedComponent,
                                  public juce::Button::Listener,
                                  public juce::ChangeBroadcaster
{
public:
    ConfirmOverwriteComponent();
    ~ConfirmOverwriteComponent() override;

    void buttonClicked (juce::Button*) override;
    bool isConfirmed() const { return confirmed; }

    StripImageButton confirmButton{"confirmSaveButton"};
    StripImageButton cancelButton{"confirmCancelButton"};

private:
    bool confirmed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConfirmOverwriteComponent)
};
