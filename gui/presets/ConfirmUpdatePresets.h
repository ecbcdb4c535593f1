#pragma once

#include "gui/skin/ImageBasedComponent.h"
#include "gui/widgets/StripImageButton.h"

/** Offers to rewrite the preset files of the older layout: its question is part of its skin image.
    Confirming runs the update behind the "Updating Presets" progress window; the change message
    comes when the update has ended (or at once when declined), and isConfirmed tells the answer.
    Message thread. */
class ConfirmUpdatePresets : public ImageBasedComponent,
                             public juce::Button::Listener,
                             public juce::ChangeBroadcaster
{
public:
    ConfirmUpdatePresets (const juce::File& soundPresetsFolder, const juce::String& presetTagName);
    ~ConfirmUpdatePresets() override;

    void buttonClicked (juce::Button*) override;
    bool isConfirmed() const { return confirmed; }
    bool isUpdating() const { return window != nullptr; }

    StripImageButton confirmButton{"confirmSaveButton"};
    StripImageButton cancelButton{"confirmCancelButton"};

private:
    class ProgressWindow;
    void updateFinished();

    bool confirmed = false;
    const juce::File soundPresetsFolder;
    const juce::String presetTagName;
    std::unique_ptr<ProgressWindow> window;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConfirmUpdatePresets)
};
