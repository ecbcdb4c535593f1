#pragma once

#include "gui/oscillators/SingleTreeColumn.h"
#include "gui/oscillators/TreeViewListBox.h"

class SimpleFileFilter;

/** The tree view of one oscillator slot: the root folders and the user's added folders on the
    left, then one column per opened folder. Choosing a file makes it currentFile and tells the
    change listeners; selectFile descends to a given file. Message thread. */
class RyxOscTreeBrowser : public juce::Component,
                          public juce::ChangeBroadcaster,
                          public juce::ChangeListener,
                          public TreeViewListBox::Listener,
                          public juce::Button::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void addFolderRequested (RyxOscTreeBrowser* source) = 0;
        virtual void removeFolderRequested (RyxOscTreeBrowser* source, int row) = 0;
    };

    /** How deep selectFile descends at most, whatever the file system reports. */
    static constexpr int maxDescent = 64;

    RyxOscTreeBrowser (SimpleFileFilter* filter, juce::TimeSliceThread& thread);
    ~RyxOscTreeBrowser() override;

    void addListener (Listener* l) { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }

    /** Shows and selects file, opening one column per folder level down to it. True when it was
        current already, is empty, or was selected in the deepest column. */
    bool selectFile (const juce::File& file);
    void setRootFolders (const juce::File& factory, const juce::File& user, const juce::File& dlc);

    void paint (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void removeFolderRequested (int row) override;
    void buttonClicked (juce::Button* button) override;

    juce::File currentFile, requestedFile;
    SimpleFileFilter* const filter;
    juce::TimeSliceThread& thread;
    juce::OwnedArray<SingleTreeColumn> columns;
    TreeViewListBox rootFolders{true}, userFolders{false};
    juce::TextButton addFolderButton;
    SingleTreeColumn* activeColumn = nullptr;

private:
    void addColumn (const juce::File& folder);
    void removeColumn (SingleTreeColumn* column);
    void removeColumnsAfter (SingleTreeColumn* column);
    /** Opens the first listed folder that holds file; its row, or -1. */
    int openFolderHolding (TreeViewListBox& folders, const juce::File& file);
    bool descendTo (const juce::File& file);

    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxOscTreeBrowser)
};
