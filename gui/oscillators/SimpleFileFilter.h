#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The browser's file filter: audio files by extension whose name (without extension) contains
    the search text, letters compared without regard to case; folders pass or not as fixed at
    construction. Tells its change listeners when the search text really changed. The listings
    ask it on their scanning thread, so the search text is read under a lock. */
class SimpleFileFilter : public juce::FileFilter, public juce::ChangeBroadcaster
{
public:
    SimpleFileFilter (const juce::String& description, const juce::String& extensions,
                      bool directoriesSuitable);

    bool isFileSuitable (const juce::File& file) const override;
    bool isDirectorySuitable (const juce::File&) const override { return directoriesSuitable; }

    void setSearchText (const juce::String& text);
    juce::String getSearchText() const;

    const juce::String extensions;
    const bool directoriesSuitable;

private:
    juce::CriticalSection lock;
    juce::String searchText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimpleFileFilter)
};
