#pragma once

#include "presets/OnePreset.h"

/** The preset database's filter: the values chosen in each tag column and the search text. The
    chooser columns and the browser's search field write a member and then broadcast a change; the
    database rebuilds its visible list on that message. Message thread. */
class PresetFilter : public juce::ChangeBroadcaster
{
public:
    /** Replaces the search text and broadcasts the change. */
    void setSearchText (const juce::String& text);
    /** Replaces the selection of a tag column ("Bank", "Genres", ...) and broadcasts the change;
        an unknown name changes nothing. */
    void setSelection (const juce::String& columnName, const juce::StringArray& values);
    /** The selection of a tag column; none for an unknown name. */
    juce::StringArray* selectionFor (const juce::String& columnName);

    /** True when selection is empty, or some entry of list is in it (exact, with case). */
    static bool matchesAny (const juce::StringArray& list, const juce::StringArray& selection);
    /** True when no category is chosen, or the record's first category is. */
    bool matchesCategory (const OnePreset& preset) const;
    /** True when the search text is empty or occurs in the name, case ignored. */
    bool matchesSearch (const OnePreset& preset) const;

    juce::StringArray genres, categories, subCategories, banks, userTags, authors;
    juce::String searchText;
};
