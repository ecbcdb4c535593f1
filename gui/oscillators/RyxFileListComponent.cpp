/*
 * Shows one folder's listing as a list box that is its own model, drawing rows from a private copy
 * of the listing that is retaken at each change report. The selection lives in the list box as a
 * row number and here as selectionFile, the file it was made on. A report for the same folder
 * retakes the rows and moves the selection back onto that file, while a new folder clears it.
 * Selection changes and clicks go to the display base's listeners.
 */
#include "gui/oscillators/RyxFileListComponent.h"

#include "platform/FileNameMatching.h"

class RyxFileListComponent::ItemComponent : public juce::Component
{
public:
    explicit ItemComponent (RyxFileListComponent& o) : owner (o) {}

    void update (int row, bool isSelected)
    {
        // Repaints only when something drawn changed; the file is looked up again each time
        // because the rows may have been retaken since.
        if (isSelected != highlighted || row != index)
        {
            highlighted = isSelected;
            index = row;
            repaint();
        }
        bool directory = false;
        const auto newFile = owner.fileOfRow (row, &directory);
        if (newFile != file)
        {
            file = newFile;
            isDirectory = directory;
            repaint();
        }
    }

    void mouseDown (const juce::MouseEvent& e) override
    {
        // The list box applies its selection rules first, so listeners told of the click already
        // see the new selection.
        owner.selectRowsBasedOnModifierKeys (index, e.mods, true);
        owner.tellClicked (file, e);
    }

    void mouseDoubleClick (const juce::MouseEvent&) override { owner.tellDoubleClicked (file); }

    void paint (juce::Graphics& g) override
    {
        getLookAndFeel().drawFileBrowserRow (g, getWidth(), getHeight(), file, file.getFileName(), nullptr,
                                             {}, {}, isDirectory, highlighted, index, owner);
    }

    RyxFileListComponent& owner;
    juce::File file;
    int index = 0;
    bool highlighted = false;
    bool isDirectory = false;
};

RyxFileListComponent::RyxFileListComponent (FolderContentsList& contents)
    : juce::ListBox ({}, nullptr), juce::DirectoryContentsDisplayComponent (contents.getDisplayBaseListing()),
      listing (contents)
{
    setModel (this);
    listing.addChangeListener (this);
    takeListing();
}

RyxFileListComponent::~RyxFileListComponent()
{
    listing.removeChangeListener (this);
}

void RyxFileListComponent::tellClicked (const juce::File& file, const juce::MouseEvent& e)
{
    // Clicks in a list whose folder does not exist (or was never set) reach no listener.
    if (!listing.getDirectory().exists())
        return;
    // Stops calling further listeners if one of them deletes this list.
    juce::Component::BailOutChecker checker (this);
    listeners.callChecked (checker, [&] (juce::FileBrowserListener& l) { l.fileClicked (file, e); });
}

void RyxFileListComponent::tellDoubleClicked (const juce::File& file)
{
    if (!listing.getDirectory().exists())
        return;
    juce::Component::BailOutChecker checker (this);
    listeners.callChecked (checker, [&] (juce::FileBrowserListener& l) { l.fileDoubleClicked (file); });
}

juce::File RyxFileListComponent::fileOfRow (int row, bool* isDirectory) const
{
    // Any row outside 0..size-1, such as the -1 the list box gives when nothing is selected,
    // yields an empty file and isDirectory false.
    const bool valid = juce::isPositiveAndBelow (row, (int) rows.size());
    if (isDirectory != nullptr)
        *isDirectory = valid && rows[(size_t) row].isDirectory;
    return valid ? rows[(size_t) row].file : juce::File();
}

void RyxFileListComponent::takeListing()
{
    rows.clear();
    juce::File folder;
    // getEntries also fills folder with the listing's directory, which each row joins with its
    // entry's name.
    const auto entries = listing.getEntries (folder);
    rows.reserve (entries.size());
    for (const auto& entry : entries)
        rows.push_back ({folder.getChildFile (entry.filename), entry.isDirectory});
}

int RyxFileListComponent::getNumSelectedFiles() const
{
    return getNumSelectedRows();
}

juce::File RyxFileListComponent::getSelectedFile (int index) const
{
    return fileOfRow (getSelectedRow (index));
}

void RyxFileListComponent::deselectAllFiles()
{
    deselectAllRows();
}

void RyxFileListComponent::scrollToTop()
{
    getVerticalScrollBar().setCurrentRangeStart (0);
}

void RyxFileListComponent::setSelectedFile (const juce::File& file)
{
    // The listing may have grown since the list last heard of it; a row that still looks
    // selected may hold another file now, and choosing that file must still be told.
    updateKeepingSelectedFile();
    selectRowOf (file);
}

void RyxFileListComponent::selectRowOf (const juce::File& file)
{
    // Searched from the last row, so when several rows match, the last of them is selected.
    for (int row = (int) rows.size(); --row >= 0;)
        if (FileNameMatching::samePath (fileOfRow (row), file))
        {
            selectRow (row);
            return;
        }
    deselectAllRows();
}

void RyxFileListComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (lastDirectory == listing.getDirectory())
    {
        updateKeepingSelectedFile();
        return;
    }
    // Stays true while the rows are retaken and the selection cleared, so handlers of the
    // resulting selection change can tell it from a user's choice.
    const juce::ScopedValueSetter<bool> relisting (updatingFromListing, true);
    takeListing();
    updateContent();
    lastDirectory = listing.getDirectory();
    // Row numbers from the old folder name nothing in the new one, so the selection is dropped.
    deselectAllRows();
    selectionFile = juce::File();
}

void RyxFileListComponent::updateKeepingSelectedFile()
{
    const juce::ScopedValueSetter<bool> relisting (updatingFromListing, true);
    takeListing();
    updateContent();
    // Example: rows [b, d] with d selected at row 1; the scan adds c, making [b, c, d], so row 1
    // now shows c and d is looked up again and row 2 selected.
    if (getNumSelectedRows() > 0 && selectionFile != juce::File() &&
        !FileNameMatching::samePath (fileOfRow (getSelectedRow (0)), selectionFile))
        selectRowOf (juce::File (selectionFile)); // none when its file left the listing
}

int RyxFileListComponent::getNumRows()
{
    return (int) rows.size();
}

juce::Component* RyxFileListComponent::refreshComponentForRow (int row, bool isSelected,
                                                               juce::Component* existing)
{
    // A component of another type is deleted and replaced; the list box owns whichever one is
    // returned.
    auto* item = dynamic_cast<ItemComponent*> (existing);
    if (item == nullptr)
    {
        delete existing;
        item = new ItemComponent (*this);
    }
    item->update (row, isSelected);
    return item;
}

void RyxFileListComponent::selectedRowsChanged (int)
{
    // Also runs for selection changes made while relisting, so selectionFile always follows the
    // first selected row.
    selectionFile = getNumSelectedRows() > 0 ? fileOfRow (getSelectedRow (0)) : juce::File();
    sendSelectionChangeMessage();
}

void RyxFileListComponent::returnKeyPressed (int row)
{
    // Return acts like a double-click on the row.
    tellDoubleClicked (fileOfRow (row));
}
