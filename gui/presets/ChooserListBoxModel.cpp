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
        g.fillRect (0, 0, rowWidth, height);
        text = listBox->findColour (selectedRowTextColourId, false);
    }
    else
    {
        if (row % 2 != 0)
        {
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 8));
            g.fillRect (0, 0, rowWidth, height);
        }
        text = listBox->findColour (rowTextColourId, false);
    }
    g.setColour (text.withAlpha ((juce::uint8) (dimmedRows.contains (row) ? dimmedAlpha : 255)));

    if (auto* look = dynamic_cast<RyxLookAndFeel*> (&listBox->getLookAndFeel()))
        g.setFont (look->presetsBrowsersFont);
    else
        g.setFont (juce::Font());

    g.drawFittedText (values[row], height / 3, 0, width - height, height, juce::Justification::centredLeft, 1,
                      0.9f);
}

void ChooserListBoxModel::selectedRowsChanged (int lastRow)
{
    lastRowSelected = lastRow;
    sendChangeMessage();
}

void ChooserListBoxModel::setAvailableValues (const juce::StringArray& available)
{
    dimmedRows.clear();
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
