#pragma once

#include "gui/skin/ImageBasedComponent.h"
#include "gui/widgets/StripImageButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Asks into which sub-folder of a user folder a file from elsewhere is copied before it is
    loaded. It lists the sub-folders (a folder named exactly "Imported" is preselected); OK or
    Cancel records the answer and tells the change listeners, and the editor copies. Message
    thread; the folder is scanned once, on a background thread started the first time the pop-up
    is needed. */
class RyxCopySamplesPopUp : public ImageBasedComponent,
                            public juce::Button::Listener,
                            public juce::ChangeBroadcaster,
                            public juce::ChangeListener
{
public:
    static constexpr int stopTimeoutMs = 2000;
    static constexpr const char* importedFolderName = "Imported";

    explicit RyxCopySamplesPopUp (const juce::File& userFolder);
    ~RyxCopySamplesPopUp() override;

    /** Starts the scan of the user folder, the first time only. */
    void startScan();

    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    juce::File fileToCopy;
    /** The folder selected when a button was pressed; none when nothing was selected. */
    juce::File selectedFolder;
    int oscillatorIndex = -1;
    bool okClicked = false;
    StripImageButton okButton{"copySampleOkButton"}, cancelButton{"copySampleCancelButton"};
    juce::WildcardFileFilter folderFilter{{}, "*", "User Sample Folders"};
    juce::TimeSliceThread scanThread{"ImportSamplesPopup"};
    juce::DirectoryContentsList folderList{&folderFilter, scanThread};
    juce::Array<juce::File> folders;
    juce::ComboBox folderComboBox;

private:
    const juce::File userFolder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxCopySamplesPopUp)
};
