#pragma once

#include "gui/oscillators/OneDirListComp.h"
#include "gui/widgets/RyxLookAndFeel.h"

class SimpleFileFilter;

/** Six folders side by side, one per column, each listing the audio files directly inside it;
    the user chooses one file among them. Tells its change listeners when a choice changed
    currentFile. Labels inside it take the look's file-browser title font. Message thread. */
class RyxOscColumnBrowser : public juce::Component,
                            public juce::ChangeListener,
                            public juce::ChangeBroadcaster,
                            public RyxLookAndFeel::OscColumnBrowserPanel
{
public:
    RyxOscColumnBrowser (SimpleFileFilter* filter, juce::TimeSliceThread& thread);
    ~RyxOscColumnBrowser() override;

    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Shows file selected in the column whose folder holds it (the active column first, then
        from the left) and makes it the current file; notify reports the column's selection as
        a choice. Returns whether a column's folder holds the file. */
    bool selectFile (const juce::File& file, bool notify);

    /** Points column k at folder (files only) and remembers the current file there when the
        folder holds it. */
    void setColumnFolder (int k, const juce::File& folder);

    SimpleFileFilter* const filter;
    juce::TimeSliceThread& thread;
    juce::OwnedArray<OneDirListComp> columns;
    juce::File requestedFile, currentFile;
    OneDirListComp* activeColumn = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxOscColumnBrowser)
};
