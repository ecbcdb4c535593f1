#pragma once

#include "gui/oscillators/RyxFileListComponent.h"

class SimpleFileFilter;

/** One column of the column view: the files directly inside one folder, listed on the shared
    background thread, with the file this column shows selected. A file requested while its
    folder is still being listed is selected quietly once the listing holds it. Message thread. */
class OneDirListComp : public juce::Component,
                       public juce::FileBrowserListener,
                       public juce::ChangeBroadcaster,
                       public juce::ChangeListener,
                       public juce::AsyncUpdater
{
public:
    OneDirListComp (SimpleFileFilter* filter, juce::TimeSliceThread& thread);
    ~OneDirListComp() override;

    void resized() override;

    void selectionChanged() override;
    void fileClicked (const juce::File& file, const juce::MouseEvent& e) override;
    void fileDoubleClicked (const juce::File& file) override;
    void browserRootChanged (const juce::File&) override {}
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void handleAsyncUpdate() override;

    /** Selects file in the list, reporting the selection as a user choice only when notify. */
    void showSelected (const juce::File& file, bool notify);

    FolderContentsList contents;
    RyxFileListComponent list;
    juce::File selectedFile;
    bool broadcastSelection = true;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OneDirListComp)
};
