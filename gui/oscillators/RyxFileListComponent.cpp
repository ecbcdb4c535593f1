#include "gui/oscillators/RyxFileListComponent.h"

#include "platform/FileNameMatching.h"

class RyxFileListComponent::ItemComponent : public juce::Component
{
public:
    explicit ItemComponent (RyxFileListComponent& o) : owner (o) {}

    void update (int row, bool isSelected)
    {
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
        owner.selectRowsBasedOnModifierKeys (index, e.mods, true);
        owner.sendMouseClickMessage (file, e);
    }

    void mouseDoubleClick (const juce::MouseEvent&) override { owner.sendDoubleClickMessage (file); }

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

RyxFileListComponent::RyxFileListComponent (juce::DirectoryContentsList& contents)
    : juce::ListBox ({}, nullptr), juce::DirectoryContentsDisplayComponent (contents)
{
    setModel (this);
    contents.addChangeListener (this);
}

RyxFileListComponent::~RyxFileListComponent()
{
    directoryContentsList.removeChangeListener (this);
}

juce::File RyxFileListComponent::fileOfRow (int row, bool* isDirectory) const
{
    juce::DirectoryContentsList::FileInfo info;
    if (row < 0 || !directoryContentsList.getFileInfo (row, info))
    {
        if (isDirectory != nullptr)
            *isDirectory = false;
        return {};
    }
    if (isDirectory != nullptr)
        *isDirectory = info.isDirectory;
    return directoryContentsList.getDirectory().getChildFile (info.filename);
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
    // The listing may have grown since the list last heard of it.
    {
        const juce::ScopedValueSetter<bool> relisting (updatingFromListing, true);
        updateContent();
    }
    for (int row = directoryContentsList.getNumFiles(); --row >= 0;)
        if (FileNameMatching::samePath (fileOfRow (row), file))
        {
            selectRow (row);
            return;
        }
    deselectAllRows();
}

void RyxFileListComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    const juce::ScopedValueSetter<bool> relisting (updatingFromListing, true);
    updateContent();
    if (lastDirectory != directoryContentsList.getDirectory())
    {
        lastDirectory = directoryContentsList.getDirectory();
        deselectAllRows();
    }
}

int RyxFileListComponent::getNumRows()
{
    return directoryContentsList.getNumFiles();
}

juce::Component* RyxFileListComponent::refreshComponentForRow (int row, bool isSelected,
                                                               juce::Component* existing)
{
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
    sendSelectionChangeMessage();
}

void RyxFileListComponent::returnKeyPressed (int row)
{
    sendDoubleClickMessage (fileOfRow (row));
}
