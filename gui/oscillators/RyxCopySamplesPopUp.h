#pragma once

#include "gui/skin/ImageBasedComponent.h"
#include "gui/widgets/StripImageButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Asks into which folder of a user folder a file from elsewhere is copied before it is loaded.
    OK or Cancel sets confirmed and targetFolder, then tells the change listeners. Message thread;
    the folder scan runs on its own thread. */
class RyxCopySamplesPopUp : public ImageBasedComponent,
                            public juce::Button::Listener,
                            public juce::ChangeBroadcaster,
                            public juce::ChangeListener
{
public:
    explicit RyxCopySamplesPopUp (const juce::File& userFolder);
    ~RyxCopySamplesPopUp() override;

    /** Lists the user folder and its sub-folders again. */
    void startFolderScan();

    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    juce::String fileToCopy;
    juce::String targetFolder;
    int slot = 0;
    bool confirmed = false;
    StripImageButton okButton{"copySampleOkButton"}, cancelButton{"copySampleCancelButton"};
    juce::WildcardFileFilter folderFilter{{}, "*", "Folders"};
    juce::TimeSliceThread scanThread{"Copy samples folder scan"};
    juce::DirectoryContentsList folderContents{&folderFilter, scanThread};
    juce::StringArray folderPaths;
    juce::ComboBox folderComboBox;

private:
    const juce::File userFolder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxCopySamplesPopUp)
};
