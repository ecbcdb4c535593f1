/*
 * Holds the column and value that a remove-tag menu offered until the confirmation answers.
 * menuShown, itemChosen and answer are called in that order.
 */
#include "gui/presets/PendingTagRemoval.h"

void PendingTagRemoval::menuShown (const juce::String& columnName, const juce::StringArray& values)
{
    shownColumn = columnName;
    shownValues = values;
}

bool PendingTagRemoval::itemChosen (int result)
{
    column.clear();
    value.clear();
    // Ids map to shown positions: with {"Keys", "Pads"} shown, result 2 picks "Pads", while 0 or 3
    // leaves nothing pending.
    if (result >= 1 && result <= shownValues.size())
    {
        column = shownColumn;
        value = shownValues[result - 1];
    }
    return isPending();
}

UserFileWriter::Result PendingTagRemoval::answer (bool confirmed, PresetsList& database)
{
    UserFileWriter::Result result;
    if (confirmed && isPending())
        result = database.removeColumnValue (column, value);
    // Cleared after either answer, so a later confirmation cannot repeat the removal.
    column.clear();
    value.clear();
    return result;
}
