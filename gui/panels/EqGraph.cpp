#include "gui/panels/EqGraph.h"

namespace
{
constexpr float handleReach = 8.0f;
} // namespace

EqGraph::EqGraph (EqBandParameters* parameters, juce::UndoManager* undo)
    : juce::ComponentMovementWatcher (this), gridColour (0x1affffff), centreLineColour (0x4cffffff),
      contourColour (juce::Colours::whitesmoke), fillColour (0x33f5f5f5),
      labelColour (juce::Colours::whitesmoke), eqParameters (parameters), undoManager (undo)
{
    bandColours.fill (juce::Colours::whitesmoke);
}

EqGraph::~EqGraph() = default;

void EqGraph::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds()
                          .withTrimmedLeft (leftMargin)
                          .withTrimmedTop (topMargin)
                          .withTrimmedBottom (bottomMargin);
    g.setColour (gridColour);
    for (int i = 1; i < 4; ++i)
        g.drawVerticalLine (area.getX() + area.getWidth() * i / 4, (float) area.getY(),
                            (float) area.getBottom());
    g.setColour (centreLineColour);
    g.drawHorizontalLine (area.getCentreY(), (float) area.getX(), (float) area.getRight());
    g.setColour (contourColour);
    g.drawRect (area);
}

int EqGraph::bandAt (juce::Point<float> position) const
{
    for (int band = 0; band < numBands; ++band)
        if (position.getDistanceFrom ({handleX[(size_t) band], handleY[(size_t) band]}) <= handleReach)
            return band;
    return -1;
}

void EqGraph::mouseMove (const juce::MouseEvent& e)
{
    bandUnderMouse = bandAt (e.position);
}

void EqGraph::mouseDown (const juce::MouseEvent& e)
{
    const int band = bandAt (e.position);
    if (band < 0)
        return;
    selectedBand = band;
    sendChangeMessage();
}
