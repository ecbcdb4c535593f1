/*
 * Draws the rows of a preset tag list for a juce::ListBox and turns every selection change into a
 * change message. Rows are painted from values, and dimmedRows, rebuilt by setAvailableValues,
 * lowers the text alpha of single rows. layOut sizes the list, the rows and the scroll bar from
 * the look-and-feel scale. applyFirstRowRule keeps row 0 apart from the value rows after each
 * change.
 */
#include "gui/presets/ChooserListBoxModel.h"

#include "gui/widgets/RyxLookAndFeel.h"

ChooserListBoxModel::ChooserListBoxModel (juce::ListBox& owner) : listBox (&owner)
{
}

int ChooserListBoxModel::getNumRows()
{
    return values.size();
}

void ChooserListBoxModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    juce::Colour text;
    if (selected)
    {
        g.setColour (listBox->findColour (selectedRowColourId, false));
        // Fills rowWidth, which layOut sets to the column width minus the scroll bar, rather than
        // the width passed in.
        g.fillRect (0, 0, rowWidth, height);
        text = listBox->findColour (selectedRowTextColourId, false);
    }
    else
    {
        if (row % 2 != 0)
        {
            // Odd rows get a faint white band (alpha 8 of 255) that stripes the list.
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 8));
            g.fillRect (0, 0, rowWidth, height);
        }
        text = listBox->findColour (rowTextColourId, false);
    }
    // Dimmed rows keep their colour at alpha 128 and stay clickable.
    g.setColour (text.withAlpha ((juce::uint8) (dimmedRows.contains (row) ? dimmedAlpha : 255)));

    if (auto* look = dynamic_cast<RyxLookAndFeel*> (&listBox->getLookAndFeel()))
        g.setFont (look->presetsBrowsersFont);
    else
        g.setFont (juce::Font());

    // The text starts a third of the row height in and gives up one row height of width. At height
    // 22 that is x 7 and a width of width minus 22.
    g.drawFittedText (values[row], height / 3, 0, width - height, height, juce::Justification::centredLeft, 1,
                      0.9f);
}

void ChooserListBoxModel::selectedRowsChanged (int lastRow)
{
    // Remembered so that applyFirstRowRule can tell whether row 0 itself was the last row touched.
    lastRowSelected = lastRow;
    sendChangeMessage();
}

void ChooserListBoxModel::setAvailableValues (const juce::StringArray& available)
{
    dimmedRows.clear();
    // With only row 0, or no rows, there is nothing to dim. Row 0 is never dimmed.
    if (values.size() < 2)
        return;
    for (int row = 1; row < values.size(); ++row)
        if (!available.contains (values[row]))
            dimmedRows.add (row);
}

float ChooserListBoxModel::scaleOf (juce::Component& c)
{
    if (auto* look = dynamic_cast<RyxLookAndFeel*> (&c.getLookAndFeel()))
        return look->uiScale;
    return 1.0f;
}

void ChooserListBoxModel::layOut (juce::Component& column)
{
    const float s = scaleOf (column);
    // At scale 1.5 the bar is 12 thick and rows round to 33 high.
    const int thickness = (int) (s * (float) scrollBarThickness);
    listBox->setBounds (column.getLocalBounds());
    rowWidth = column.getWidth() - thickness;
    listBox->getViewport()->setScrollBarThickness (thickness);
    listBox->setRowHeight (juce::jmax (1, juce::roundToInt (22.0f * s)));
}

void ChooserListBoxModel::applyFirstRowRule()
{
    // A value row was touched last and something is selected, so row 0 is dropped. Otherwise (row
    // 0 was clicked or the selection emptied) row 0 is selected alone.
    if (lastRowSelected != 0 && listBox->getNumSelectedRows() > 0)
    {
        if (listBox->isRowSelected (0))
            listBox->deselectRow (0);
        return;
    }
    juce::SparseSet<int> first;
    first.addRange ({0, 1});
    listBox->setSelectedRows (first, juce::dontSendNotification);
}
