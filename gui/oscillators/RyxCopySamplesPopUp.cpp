#include "gui/oscillators/RyxCopySamplesPopUp.h"

RyxCopySamplesPopUp::RyxCopySamplesPopUp (const juce::File& folder) : userFolder (folder)
{
    for (auto* button : {&okButton, &cancelButton})
    {
        button->addListener (this);
        addAndMakeVisible (button);
    }
    folderContents.addChangeListener (this);
    folderComboBox.setName ("fileListCb");
    addAndMakeVisible (folderComboBox);
}

RyxCopySamplesPopUp::~RyxCopySamplesPopUp()
{
    folderContents.removeChangeListener (this);
    scanThread.stopThread (1000);
}

void RyxCopySamplesPopUp::startFolderScan()
{
    folderPaths = {userFolder.getFullPathName()};
    folderComboBox.clear (juce::dontSendNotification);
    folderComboBox.addItem (userFolder.getFileName(), 1);
    folderComboBox.setSelectedItemIndex (0, juce::dontSendNotification);
    if (!scanThread.isThreadRunning())
        scanThread.startThread();
    folderContents.setDirectory (userFolder, true, false);
    folderContents.refresh();
}

void RyxCopySamplesPopUp::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // The scan reports as it goes: the list grows, the choice stays.
    for (int i = 0; i < folderContents.getNumFiles(); ++i)
    {
        const auto folder = folderContents.getFile (i);
        if (folder.isDirectory() && !folderPaths.contains (folder.getFullPathName()))
        {
            folderPaths.add (folder.getFullPathName());
            folderComboBox.addItem (folder.getFileName(), folderPaths.size());
        }
    }
}

void RyxCopySamplesPopUp::buttonClicked (juce::Button* button)
{
    if (button != &okButton && button != &cancelButton)
        return;
    confirmed = button == &okButton;
    const int chosen = folderComboBox.getSelectedItemIndex();
    targetFolder =
        juce::isPositiveAndBelow (chosen, folderPaths.size()) ? folderPaths[chosen] : juce::String();
    sendChangeMessage();
}
