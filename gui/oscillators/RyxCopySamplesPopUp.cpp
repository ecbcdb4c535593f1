#include "gui/oscillators/RyxCopySamplesPopUp.h"

RyxCopySamplesPopUp::RyxCopySamplesPopUp (const juce::File& folder) : userFolder (folder)
{
    for (auto* button : {&okButton, &cancelButton})
    {
        button->addListener (this);
        addAndMakeVisible (button);
    }
    folderComboBox.setName ("fileListCb");
    folderComboBox.setTextWhenNothingSelected ("Select folder...");
    folderComboBox.setTextWhenNoChoicesAvailable ("No folders found...");
    addAndMakeVisible (folderComboBox);

    folderList.addChangeListener (this);
}

RyxCopySamplesPopUp::~RyxCopySamplesPopUp()
{
    folderList.removeChangeListener (this);
    scanThread.stopThread (stopTimeoutMs);
}

void RyxCopySamplesPopUp::startScan()
{
    if (scanThread.isThreadRunning())
        return;
    // The folder is read when first needed, so folders made since the editor opened are listed.
    folderList.setIgnoresHiddenFiles (true);
    folderList.setDirectory (userFolder, true, false);
    scanThread.startThread (juce::Thread::Priority::background);
}

void RyxCopySamplesPopUp::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Rebuilt whole from the list at each report, so a long scan lists each folder once.
    folderComboBox.clear (juce::sendNotificationAsync);
    folders.clearQuick();
    int imported = 0;
    // Each read takes the list's own lock; an entry gone meanwhile reads as no file.
    for (int i = 0; i < folderList.getNumFiles(); ++i)
    {
        const auto entry = folderList.getFile (i);
        if (entry == juce::File() || entry.existsAsFile())
            continue;
        folders.add (entry);
        folderComboBox.addItem (entry.getFileName(), folders.size());
        if (entry.getFileName() == importedFolderName)
            imported = folders.size();
    }
    if (imported > 0)
        folderComboBox.setSelectedId (imported, juce::sendNotificationAsync);
}

void RyxCopySamplesPopUp::buttonClicked (juce::Button* button)
{
    if (button != &okButton && button != &cancelButton)
        return;
    okClicked = button == &okButton;
    const int k = folderComboBox.getSelectedId() - 1;
    selectedFolder = juce::isPositiveAndBelow (k, folders.size()) ? folders[k] : juce::File();
    sendChangeMessage();
}
