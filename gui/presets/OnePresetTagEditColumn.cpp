/*
 * A tag-edit column: a ListBox with "None" in row 0 and one tag column's values, in the given
 * order, after it. Single-value columns (as PresetColumns::takesFirstValueOnly decides) allow one
 * row with plain clicks, while the others allow several rows that toggle on click. The model is
 * attached on the first setValues. Its change messages come back through changeListenerCallback,
 * which applies the first-row rule and rebroadcasts.
 */
#include "gui/presets/OnePresetTagEditColumn.h"

#include "presets/PresetColumns.h"

OnePresetTagEditColumn::OnePresetTagEditColumn (const juce::String& name) : columnName (name)
{
    setName (name);
    const bool single = PresetColumns::takesFirstValueOnly (name);
    listBox.setMultipleSelectionEnabled (!single);
    listBox.setClickingTogglesRowSelection (!single);
    listBox.getVerticalScrollBar().setAutoHide (true);
    addAndMakeVisible (listBox);
    model.addChangeListener (this);
}

OnePresetTagEditColumn::~OnePresetTagEditColumn()
{
    model.removeChangeListener (this);
    listBox.setModel (nullptr);
}

void OnePresetTagEditColumn::setValues (const juce::StringArray& values)
{
    const auto chosen = getSelectedValues();
    const bool hadRows = model.values.size() > 1;
    model.values = values;
    model.values.insert (0, noneRow);
    // The model is attached only once, the first time values arrive.
    if (listBox.getModel() == nullptr)
    {
        listBox.setModel (&model);
        listBox.repaint();
    }
    listBox.updateContent();
    // Rows are chosen by value: a removed value must not leave its row number on another.
    if (!hadRows)
        return;
    juce::StringArray kept;
    for (const auto& value : chosen)
        if (model.values.indexOf (value, false, 1) > 0)
            kept.add (value);
    showValues (kept);
}

juce::StringArray OnePresetTagEditColumn::getSelectedValues() const
{
    juce::StringArray chosen;
    if (listBox.isRowSelected (0) || model.values.size() < 2)
        return chosen;
    for (int row = 1; row < model.values.size(); ++row)
        if (listBox.isRowSelected (row))
            chosen.add (model.values[row]);
    return chosen;
}

void OnePresetTagEditColumn::showValues (const juce::StringArray& values)
{
    juce::SparseSet<int> rows;
    for (const auto& value : values)
    {
        const int row = model.values.indexOf (value, false, 1);
        // An unlisted value adds row 0 to the selection, next to any listed rows.
        const int shown = row > 0 ? row : 0;
        rows.addRange ({shown, shown + 1});
    }
    if (values.isEmpty())
        rows.addRange ({0, 1});
    // No notification is sent, so the model sends no change message and the owner hears nothing.
    listBox.setSelectedRows (rows, juce::dontSendNotification);
}

void OnePresetTagEditColumn::resized()
{
    model.layOut (*this);
}

void OnePresetTagEditColumn::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &model)
        return;
    model.applyFirstRowRule();
    sendChangeMessage();
}
