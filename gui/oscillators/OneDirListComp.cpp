/*
 * Keeps one column's list selected on a remembered file across relistings, and tells its change
 * listeners only of selections a user made. Both showSelected and a change of selection in the
 * list set selectedFile. When the listing reports new contents that hold that file, the selection
 * is put back later through an async update with broadcastSelection off, so no listener hears of
 * it. A right-click offers to reveal the clicked file, and a double-click hides the enclosing
 * panel.
 */
#include "gui/oscillators/OneDirListComp.h"

#include "gui/oscillators/BrowserPopups.h"
#include "gui/oscillators/SimpleFileFilter.h"
#include "gui/widgets/RyxLookColourDefaults.h"
#include "platform/FileNameMatching.h"

OneDirListComp::OneDirListComp (SimpleFileFilter* filter, juce::TimeSliceThread& thread)
    : contents (filter, thread), list (contents)
{
    contents.refresh();
    contents.addChangeListener (this);
    addAndMakeVisible (list);
    list.addListener (this);
    auto& look = getLookAndFeel();
    list.setColour (juce::DirectoryContentsDisplayComponent::highlightColourId,
                    look.findColour (RyxLookColourDefaults::fileRowSelectedBackgroundColourId));
    list.setColour (juce::DirectoryContentsDisplayComponent::textColourId,
                    look.findColour (RyxLookColourDefaults::fileRowTextColourId));
}

OneDirListComp::~OneDirListComp()
{
    // Cancelled before the listeners are removed, so no queued reselection runs once this
    // component no longer listens.
    cancelPendingUpdate();
    list.removeListener (this);
    contents.removeChangeListener (this);
}

void OneDirListComp::resized()
{
    list.getViewport()->setScrollBarThickness (getLookAndFeel().getDefaultScrollbarWidth());
    list.setBounds (getLocalBounds());
}

void OneDirListComp::selectionChanged()
{
    if (list.getNumSelectedFiles() == 0)
    {
        // An empty selection forgets the remembered file only when the user cleared it. While the
        // list is being updated from its listing, the file is kept so it can be selected again.
        if (!list.updatingFromListing)
            selectedFile = juce::File();
        return;
    }
    selectedFile = list.getSelectedFile (0);
    // A selection the listing moved onto its own file again is no choice.
    if (broadcastSelection && !list.updatingFromListing)
        sendChangeMessage();
}

void OneDirListComp::fileClicked (const juce::File& file, const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        BrowserPopups::offerReveal (file, *this);
}

void OneDirListComp::fileDoubleClicked (const juce::File&)
{
    BrowserPopups::hideEnclosingPanel (*this);
}

void OneDirListComp::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // With nothing remembered there is nothing to reselect. The scan runs from the last entry down
    // and stops at the first entry with the same path.
    if (source != &contents || selectedFile == juce::File())
        return;
    for (int i = contents.getNumFiles(); --i >= 0;)
        if (FileNameMatching::samePath (contents.getFile (i), selectedFile))
        {
            // Reselection is deferred rather than done inside the listing's own change callback.
            triggerAsyncUpdate();
            return;
        }
}

void OneDirListComp::handleAsyncUpdate()
{
    broadcastSelection = false;
    list.setSelectedFile (selectedFile);
    broadcastSelection = true;
}

void OneDirListComp::showSelected (const juce::File& file, bool notify)
{
    // With notify false, the selectionChanged that the list raises stays quiet. The flag returns
    // to true at the end either way.
    broadcastSelection = notify;
    selectedFile = file;
    // An empty listing has no row to select; the change callback selects the file once a listing
    // holds it.
    if (contents.getNumFiles() > 0)
        list.setSelectedFile (file);
    // A file not listed yet stays remembered, to be selected once its listing holds it.
    selectedFile = file;
    broadcastSelection = true;
}
