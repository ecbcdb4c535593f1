#include "gui/panels/MatrixSlotComp.h"

#include "synth/modulation/MatrixTree.h"

MatrixSlotComp::MatrixSlotComp (RyxEditor* e, MatrixTree* m, int rowIndex)
    : editor (e), matrix (m), row (rowIndex)
{
}

MatrixSlotComp::~MatrixSlotComp() = default;

void MatrixSlotComp::paint (juce::Graphics& g)
{
    const auto connection = matrix->tree.getChild (row);
    const auto source = connection.getProperty (MatrixTree::IDs::source).toString();
    const auto dest = connection.getProperty (MatrixTree::IDs::dest).toString();
    g.setColour (juce::Colour (0x30ffffff));
    g.drawHorizontalLine (getHeight() - 1, 0.0f, (float) getWidth());
    g.setColour (juce::Colour (0xa0ffffff));
    g.setFont (juce::Font ((float) juce::jmin (11, getHeight() - 2)));
    g.drawText (source.isEmpty() && dest.isEmpty() ? "-" : source + " > " + dest,
                getLocalBounds().reduced (3, 0), juce::Justification::centredLeft, true);
}
