#pragma once

#include "gui/oscillators/RyxFileListComponent.h"

class SimpleFileFilter;

/** One opened folder of the tree view: its files and sub-folders as filtered, listed on the
    shared background thread, with the entry chosen in it. A folder that holds an "HD" entry
    lists its files only. "(empty)" shows while the folder has no entries. Message thread. */
class SingleTreeColumn : public juce::Component,
                         public juce::FileBrowserListener,
                         public juce::ChangeBroadcaster,
                         public juce::ChangeListener,
                         public juce::AsyncUpdater
{
public:
    SingleTreeColumn (SimpleFileFilter* filter, juce::TimeSliceThread& thread, const juce::File& folder);
    ~SingleTreeColumn() override;

    /** Selects f in the list once the folder is listed (now when it is), and remembers it. */
    void selectFile (const juce::File& f);
    juce::File getFolder() const { return contents.getDirectory(); }

    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void handleAsyncUpdate() override;
    void selectionChanged() override;
    void fileClicked (const juce::File& file, const juce::MouseEvent& e) override;
    void fileDoubleClicked (const juce::File&) override;
    void browserRootChanged (const juce::File&) override {}

    FolderContentsList contents;
    RyxFileListComponent list;
    juce::File selectedFile;
    juce::Label emptyLabel{"isEmptyLabel", "(empty)"};

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SingleTreeColumn)
};
