/*
 * Shows one column per tag kind for the current preset and keeps it in step through three listener
 * paths. Database changes refill each column's known values, and a change on the current record
 * redraws the shown tags. A change from a column writes its selection into the record when choices
 * go to the preset. visibleColumns is the layout order: a null entry is a strip with no column,
 * and slot 3 is the one place where extra columns are swapped in.
 */
#include "gui/presets/PresetTagEditTableComponent.h"

#include "gui/WriteFailureAlert.h"
#include "presets/PresetColumns.h"

PresetTagEditTableComponent::PresetTagEditTableComponent (const juce::StringArray& fixed,
                                                          const juce::StringArray& extra, int width, int gap,
                                                          Choices choiceMode)
    : fixedColumnNames (fixed), extraColumnNames (extra), columnWidth (width), columnGap (gap),
      choices (choiceMode)
{
    // Fixed columns are shown at once and take the first layout slots, in the given order.
    for (const auto& name : fixedColumnNames)
    {
        auto* column = columns.add (std::make_unique<OnePresetTagEditColumn> (name));
        addAndMakeVisible (column);
        column->addChangeListener (this);
        visibleColumns.add (column);
    }
    if (!extraColumnNames.isEmpty())
    {
        // The null marks a layout slot with no column; resized leaves its strip empty. Extra
        // columns start hidden and enter the layout only through setLastColumn.
        visibleColumns.add (nullptr);
        for (const auto& name : extraColumnNames)
        {
            auto* column = columns.add (std::make_unique<OnePresetTagEditColumn> (name));
            addChildComponent (column);
            column->addChangeListener (this);
        }
    }
}

PresetTagEditTableComponent::~PresetTagEditTableComponent()
{
    if (presetsList != nullptr)
        presetsList->removeListener (this);
    if (currentPreset != nullptr)
        currentPreset->removeChangeListener (this);
    for (int i = columns.size(); --i >= 0;)
        columns.remove (i);
}

// Detaching from the old database first keeps its callbacks from reaching this table. Every
// column, shown or hidden, then gets the new database's values.
void PresetTagEditTableComponent::setPresetsList (PresetsList* database)
{
    if (presetsList != nullptr)
        presetsList->removeListener (this);
    presetsList = database;
    if (presetsList == nullptr)
        return;
    presetsList->addListener (this);
    for (auto* column : columns)
        column->setValues (presetsList->getColumnValues (column->columnName));
}

void PresetTagEditTableComponent::setLastColumn (const juce::String& columnName)
{
    auto* column = findColumn (columnName);
    if (column == nullptr)
        return;
    // Slot 3 holds at most one column: the one there is hidden before the new one takes its place,
    // and a null there is replaced without hiding anything. With fewer than four slots the column
    // is appended instead. For example, two fixed columns plus the null give three slots, so it
    // lands at index 3.
    if (visibleColumns.size() >= 4 && visibleColumns[3] != nullptr)
        visibleColumns[3]->setVisible (false);
    column->setVisible (true);
    if (visibleColumns.size() < 4)
        visibleColumns.add (column);
    else
        visibleColumns.set (3, column);
    resized();
}

OnePresetTagEditColumn* PresetTagEditTableComponent::findColumn (const juce::String& columnName) const
{
    for (auto* column : columns)
        if (column->columnName == columnName)
            return column;
    return nullptr;
}

void PresetTagEditTableComponent::presetsListChanged (PresetsList* database)
{
    setPresetsList (database);
}

void PresetTagEditTableComponent::currentPresetChanged (PresetsList*, OnePreset* preset)
{
    // Registration moves only when the record itself changes; the same record just redraws. A null
    // record clears the pointer and returns early, so the columns keep what they last showed.
    if (preset != currentPreset.get())
    {
        // Only this table's own registration changes: other views listen to the record too.
        if (currentPreset != nullptr)
            currentPreset->removeChangeListener (this);
        if (preset == nullptr)
        {
            currentPreset = nullptr;
            return;
        }
        currentPreset = preset;
        currentPreset->addChangeListener (this);
    }
    showCurrentPreset();
}

void PresetTagEditTableComponent::showCurrentPreset()
{
    if (currentPreset == nullptr || presetsList == nullptr || columns.isEmpty())
        return;
    for (auto* column : columns)
        column->showValues (currentPreset->listForColumn (column->columnName));
}

void PresetTagEditTableComponent::columnValuesChanged (PresetsList* database, const juce::String& columnName)
{
    for (auto* column : columns)
        if (column->columnName == columnName)
            column->setValues (database->getColumnValues (columnName));
    resized();
}

void PresetTagEditTableComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // A change from the record redraws the columns only in writing mode. In the save panel the
    // columns keep the user's pending choices rather than being reset to what the record holds.
    if (currentPreset != nullptr && source == currentPreset.get())
    {
        if (choices == Choices::writtenIntoPreset)
            showCurrentPreset();
        return;
    }
    for (auto* column : columns)
        if (source == column)
            writeColumn (*column);
}

void PresetTagEditTableComponent::writeColumn (OnePresetTagEditColumn& column)
{
    // In keptInMemory mode the selection stays in the column for the save to read. Without a
    // record there is nothing to write into.
    if (choices == Choices::keptInMemory || currentPreset == nullptr)
        return;
    const auto values = column.getSelectedValues();
    const auto& name = column.columnName;
    // Category and author take a single value: the first selected one, or an empty string when
    // nothing is selected, as StringArray's [] gives for an index out of range. A column outside
    // these five names is not written, and it raises neither a redraw, an alert nor a filter
    // message.
    if (name == PresetColumns::categories)
        currentPreset->setCategory (values[0]);
    else if (name == PresetColumns::subCategories)
        currentPreset->setSubCategories (values);
    else if (name == PresetColumns::genres)
        currentPreset->setGenres (values);
    else if (name == PresetColumns::userTags)
        currentPreset->setUserTags (values);
    else if (name == PresetColumns::author)
        currentPreset->setAuthor (values[0]);
    else
        return;
    // A write that failed kept the old values: the column shows what the preset holds.
    column.showValues (currentPreset->listForColumn (name));
    WriteFailureAlert::tell (*this, WriteFailureAlert::tagsNotSaved, currentPreset->lastWrite);
    // The record may now pass or fail the filter, and carry or drop a value the chooser's columns
    // dim: the database reads its filter again, as after a click in the chooser.
    if (presetsList != nullptr)
        presetsList->getFilter().sendChangeMessage();
}

void PresetTagEditTableComponent::resized()
{
    // Each slot gets columnWidth scaled by the chooser's scale, clipped to the width still left,
    // and its column fills the slot less the scaled gap. For example, with scale 1.5, width 100
    // and gap 4, strips are 150 px and columns 144 px. In 320 px the third strip is only 20 px and
    // its column 14 px; any later columns get width 0.
    const float s = ChooserListBoxModel::scaleOf (*this);
    int x = 0;
    int remaining = getWidth();
    for (auto* column : visibleColumns)
    {
        const int strip = juce::jmin (remaining, juce::roundToInt (s * (float) columnWidth));
        if (column != nullptr)
            column->setBounds (x, 0, juce::jmax (0, strip - juce::roundToInt (s * (float) columnGap)),
                               getHeight());
        x += strip;
        remaining -= strip;
    }
}
