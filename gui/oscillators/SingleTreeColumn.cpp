/*
 * Lists one folder's contents, filtered and scanned on the given thread, and tells its change
 * listeners only when the user picks a different file. The file last selected is remembered and
 * selected again after each change of the listing, through an asynchronous update on the message
 * thread, which also shows the empty label when no files remain. A right click offers to reveal
 * the file, and a double click hides the enclosing panel.
 */
#include "gui/oscillators/SingleTreeColumn.h"

#include "gui/oscillators/BrowserPopups.h"
#include "gui/oscillators/SimpleFileFilter.h"
#include "gui/widgets/RyxLookColourDefaults.h"
#include "platform/FileNameMatching.h"
#include "synth/RyxOscFiles.h"

SingleTreeColumn::SingleTreeColumn (SimpleFileFilter* filter, juce::TimeSliceThread& thread,
                                    const juce::File& folder)
    : contents (filter, thread), list (contents)
{
    // A table folder with high-resolution variants shows its tables only.
    const bool hasHd = folder.getChildFile (RyxOscFiles::hdFolderName).exists();
    // Subfolders are listed only when there is no HD folder; files are always listed.
    contents.setDirectory (folder, !hasHd, true);
    contents.addChangeListener (this);
    addAndMakeVisible (list);
    list.addListener (this);
    auto& look = getLookAndFeel();
    // The row colours come from the look-and-feel in use at construction.
    list.setColour (juce::DirectoryContentsDisplayComponent::highlightColourId,
                    look.findColour (RyxLookColourDefaults::fileRowSelectedBackgroundColourId));
    list.setColour (juce::DirectoryContentsDisplayComponent::textColourId,
                    look.findColour (RyxLookColourDefaults::fileRowTextColourId));
    list.setWantsKeyboardFocus (true);
    emptyLabel.setJustificationType (juce::Justification::centred);
    addChildComponent (emptyLabel);
}

SingleTreeColumn::~SingleTreeColumn()
{
    // Cancels a queued update before the members it touches are destroyed.
    cancelPendingUpdate();
    list.removeListener (this);
    contents.removeChangeListener (this);
}

void SingleTreeColumn::selectFile (const juce::File& f)
{
    // Remembered first: a selection made here is no choice of the user's, which would close
    // the columns opened on the way to the file.
    selectedFile = f;
    // With an empty listing the selection waits, and handleAsyncUpdate applies it once the scan
    // delivers files.
    if (contents.getNumFiles() > 0)
        list.setSelectedFile (f);
}

void SingleTreeColumn::resized()
{
    list.setBounds (getLocalBounds());
    // The empty label is one row high, at the top.
    emptyLabel.setBounds (0, 0, getWidth(), juce::jmax (0, list.getRowHeight()));
}

void SingleTreeColumn::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Each listing change is applied later in handleAsyncUpdate.
    if (source == &contents)
        triggerAsyncUpdate();
}

void SingleTreeColumn::handleAsyncUpdate()
{
    // A remembered file that still exists is selected again, so that rescans keep it selected.
    if (selectedFile != juce::File() && selectedFile.exists())
        list.setSelectedFile (selectedFile);
    emptyLabel.setVisible (contents.getNumFiles() == 0);
}

void SingleTreeColumn::selectionChanged()
{
    // Only a choice counts: a listing that moves the selection onto its file again is none.
    if (list.getNumSelectedFiles() == 0 || list.updatingFromListing)
        return;
    const auto chosen = list.getSelectedFile (0);
    // Selecting the remembered file again is no new choice and sends nothing.
    if (FileNameMatching::samePath (chosen, selectedFile))
        return;
    // Remembered before the message goes out, so listeners and later rescans see the new file.
    selectFile (chosen);
    sendChangeMessage();
}

void SingleTreeColumn::fileClicked (const juce::File& file, const juce::MouseEvent& e)
{
    // Only a right click offers the reveal pop-up; selections reach selectionChanged.
    if (e.mods.isRightButtonDown())
        BrowserPopups::offerReveal (file, *this);
}

void SingleTreeColumn::fileDoubleClicked (const juce::File&)
{
    // A double click hides the panel that encloses this column.
    BrowserPopups::hideEnclosingPanel (*this);
}
