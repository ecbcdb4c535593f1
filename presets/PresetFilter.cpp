/*
 * Holds the tag-column selections and the search text that records are filtered by; each setter
 * stores its value and broadcasts, and the match helpers test one record against one selection.
 */
#include "presets/PresetFilter.h"

#include "presets/PresetColumns.h"

void PresetFilter::setSearchText (const juce::String& text)
{
    searchText = text;
    // Sent even when the text is unchanged, so each call makes the listeners filter again.
    sendChangeMessage();
}

void PresetFilter::setSelection (const juce::String& columnName, const juce::StringArray& values)
{
    if (auto* selection = selectionFor (columnName))
    {
        *selection = values;
        sendChangeMessage();
    }
}

juce::StringArray* PresetFilter::selectionFor (const juce::String& columnName)
{
    if (columnName == PresetColumns::bank)
        return &banks;
    if (columnName == PresetColumns::categories)
        return &categories;
    if (columnName == PresetColumns::subCategories)
        return &subCategories;
    if (columnName == PresetColumns::genres)
        return &genres;
    if (columnName == PresetColumns::userTags)
        return &userTags;
    if (columnName == PresetColumns::author)
        return &authors;
    return nullptr;
}

bool PresetFilter::matchesAny (const juce::StringArray& list, const juce::StringArray& selection)
{
    // An empty selection lets every record through, including one whose list is empty.
    if (selection.isEmpty())
        return true;
    for (const auto& value : list)
        if (selection.contains (value, false))
            return true;
    return false;
}

bool PresetFilter::matchesCategory (const OnePreset& preset) const
{
    // A record with no category has an empty first value, which passes only if an empty entry is
    // selected.
    return categories.isEmpty() || categories.contains (preset.categories[0], false);
}

bool PresetFilter::matchesSearch (const OnePreset& preset) const
{
    return searchText.isEmpty() || preset.name.containsIgnoreCase (searchText);
}
