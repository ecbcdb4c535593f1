#pragma once

#include "presets/PresetsList.h"

/** What the browser's remove menu chose: the column and the value as the menu showed them. The
    pair is taken when the menu opens and a choice is made, so a selector switched or a rescan in
    between can never remove another value (an author, say) from every preset. Message thread. */
class PendingTagRemoval
{
public:
    /** The menu opens on these values of a column; item id = position + 1. */
    void menuShown (const juce::String& columnName, const juce::StringArray& values);
    /** The menu's result: 0 (dismissed) or an id outside the shown values leaves nothing pending.
        True when a value is pending now. */
    bool itemChosen (int result);
    /** The confirmation's answer: removes the pending pair when confirmed; nothing stays pending.
        The first preset file that could not be rewritten is returned. */
    UserFileWriter::Result answer (bool confirmed, PresetsList& database);

    bool isPending() const { return value.isNotEmpty(); }
    const juce::String& getColumn() const { return column; }
    const juce::String& getValue() const { return value; }

private:
    juce::String shownColumn;
    juce::StringArray shownValues;
    juce::String column, value;
};
