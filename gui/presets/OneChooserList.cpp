/*
 * A chooser column that wraps a ListBox with a ChooserListBoxModel, with "All" in row 0 and the
 * sorted values after it. The model's change messages come back through changeListenerCallback,
 * which applies the first-row rule and rebroadcasts to the owner. Selections are kept and restored
 * by text, not by row number. A selection requested before any values exist waits in
 * pendingSelection until setValues supplies rows.
 */
#include "gui/presets/OneChooserList.h"

OneChooserList::OneChooserList (const juce::StringArray& values, const juce::String& name) : columnName (name)
{
    setName (name);
    listBox.setMultipleSelectionEnabled (true);
    listBox.getVerticalScrollBar().setAutoHide (true);
    addAndMakeVisible (listBox);
    model.addChangeListener (this);
    listBox.setModel (&model);
    setValues (values);
    // Starts with "All" chosen, which getSelectedValues reports as an empty choice.
    listBox.selectRow (0);
}

OneChooserList::~OneChooserList()
{
    model.removeChangeListener (this);
    listBox.setModel (nullptr);
}

void OneChooserList::setValues (const juce::StringArray& values)
{
    const auto chosen = getSelectedValues();

    juce::StringArray rows (values);
    // Sorted case-sensitively before "All" is inserted at 0, so "All" always stays first.
    rows.sort (false);
    rows.insert (0, allRow);
    model.values = rows;
    listBox.updateContent();

    // Row numbers shift when values come and go: choose the same values again by their texts.
    juce::SparseSet<int> selection;
    for (const auto& value : chosen)
        if (const int row = rows.indexOf (value, false, 1); row > 0)
            selection.addRange ({row, row + 1});
    if (!chosen.isEmpty())
    {
        // When every old value survives, the listeners already hold this selection and no
        // notification goes out. If any value vanished they are told. An empty result falls back
        // to "All".
        const bool allKept = selection.size() == chosen.size();
        if (selection.isEmpty())
            selection.addRange ({0, 1});
        listBox.setSelectedRows (selection, allKept ? juce::dontSendNotification : juce::sendNotification);
    }

    if (hasAvailableValues)
        model.setAvailableValues (availableValues);

    // Applies a selection that arrived while the list held no values.
    if (!pendingSelection.isEmpty())
        setSelectedValues (pendingSelection);
    listBox.repaint();
}

void OneChooserList::setSelectedValues (const juce::StringArray& values)
{
    // Only the "All" row exists so far, so the request is kept for setValues.
    if (model.values.size() <= 1)
    {
        pendingSelection = values;
        return;
    }
    // An empty request leaves the current selection untouched.
    if (values.isEmpty())
        return;

    pendingSelection.clear();
    juce::SparseSet<int> rows;
    for (const auto& value : values)
        for (int row = 1; row < model.values.size(); ++row)
            if (model.values[row].equalsIgnoreCase (value))
            {
                rows.addRange ({row, row + 1});
                break;
            }
    // None of the texts are listed, so the selection falls back to "All".
    if (rows.isEmpty())
        rows.addRange ({0, 1});
    listBox.setSelectedRows (rows, juce::sendNotification);
}

juce::StringArray OneChooserList::getSelectedValues() const
{
    juce::StringArray chosen;
    // The result is also empty when no row is selected at all.
    if (listBox.isRowSelected (0))
        return chosen;
    for (int row = 1; row < model.values.size(); ++row)
        if (listBox.isRowSelected (row))
            chosen.add (model.values[row]);
    return chosen;
}

void OneChooserList::selectAll()
{
    listBox.selectRow (0);
}

void OneChooserList::setAvailableValues (const juce::StringArray& available)
{
    hasAvailableValues = true;
    availableValues = available;
    model.setAvailableValues (available);
    listBox.repaint();
}

void OneChooserList::resized()
{
    model.layOut (*this);
}

void OneChooserList::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &model)
        return;
    model.applyFirstRowRule();
    sendChangeMessage();
}
