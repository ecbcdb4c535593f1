#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A list of folders for the tree view: the root folders (each shown by its parent's name) or
    the folders the user added (shown by their own names, with "Remove Folder" on a right-click).
    Tells its change listeners when the selected row changed. Message thread. */
class TreeViewListBox : public juce::ListBoxModel, public juce::ListBox, public juce::ChangeBroadcaster
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void removeFolderRequested (int row) = 0;
    };

    explicit TreeViewListBox (bool showsParentName);

    void addListener (Listener* l) { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }

    void setFolders (const juce::StringArray& paths);
    /** The folder of a row; empty past the end. */
    juce::String folderAt (int row) const { return folders[row]; }
    /** Selects a row without telling the change listeners (-1 deselects). */
    void selectQuietly (int row);

    int getNumRows() override { return folders.size(); }
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool isSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent& e) override;
    void selectedRowsChanged (int lastRowSelected) override;

    juce::StringArray folders;
    int selectedRow = -1;
    const bool showsParentName;

private:
    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TreeViewListBox)
};
