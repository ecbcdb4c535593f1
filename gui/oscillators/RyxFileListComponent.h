#pragma once

#include "gui/oscillators/FolderContentsList.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** The visible list of one folder's entries: one light row per entry of a directory listing
    (no icon, size or date), single selection, and the file-browser notifications its owner
    listens to. It never lists or sets a folder itself. Message thread.

    The rows are a copy of the listing taken when the list hears of a change: the listing grows
    on its scan thread, and a row number must name the same file from the moment it is selected
    until it is told. */
class RyxFileListComponent : public juce::ListBox,
                             public juce::DirectoryContentsDisplayComponent,
                             private juce::ListBoxModel,
                             private juce::ChangeListener
{
public:
    explicit RyxFileListComponent (FolderContentsList& contents);
    ~RyxFileListComponent() override;

    int getNumSelectedFiles() const override;
    juce::File getSelectedFile (int index) const override;
    void deselectAllFiles() override;
    void scrollToTop() override;
    /** Selects alone the row whose file is file (letter case ignored), scrolling it into view;
        deselects all rows when none is. */
    void setSelectedFile (const juce::File& file) override;

    /** The file of a row: the folder joined with its entry's name; empty past the end. */
    juce::File fileOfRow (int row, bool* isDirectory = nullptr) const;

    juce::File lastDirectory;
    /** True while a change of the listing (a new folder, entries arriving) moves the selection,
        so that owners keep a file they wait for. */
    bool updatingFromListing = false;

private:
    class ItemComponent;

    /** The display base's click notifications, told while the folder exists. */
    void tellClicked (const juce::File& file, const juce::MouseEvent& e);
    void tellDoubleClicked (const juce::File& file);

    /** Takes in the listing as it is now, keeping the selection on the file it was made on. */
    void updateKeepingSelectedFile();
    void takeListing();
    /** Selects alone the row of file; deselects all rows when none holds it. */
    void selectRowOf (const juce::File& file);

    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    int getNumRows() override;
    void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}
    juce::Component* refreshComponentForRow (int row, bool isSelected, juce::Component* existing) override;
    void selectedRowsChanged (int) override;
    void deleteKeyPressed (int) override {}
    void returnKeyPressed (int row) override;

    struct Row
    {
        juce::File file;
        bool isDirectory = false;
    };
    FolderContentsList& listing;
    std::vector<Row> rows;
    /** The file of the selected row when the selection last changed. The list box selects row
        numbers, and entries arriving in a sorted listing move files under them. */
    juce::File selectionFile;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxFileListComponent)
};
