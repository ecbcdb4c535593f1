#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

struct EqBandParameters;

/** The equaliser's response graph with one handle per band. The graph area lies right of the left
    margin (the frequency labels sit left of it) and between the top and bottom margins. Pressing
    a band's handle selects it and tells the change listeners. Message thread. */
class EqGraph : public juce::Component,
                public juce::ComponentMovementWatcher,
                public juce::Timer,
                public juce::ChangeBroadcaster
{
public:
    static constexpr int numBands = 4;

    EqGraph (EqBandParameters* parameters, juce::UndoManager* undoManager);
    ~EqGraph() override;

    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void timerCallback() override {}
    void componentMovedOrResized (bool, bool) override {}
    void componentPeerChanged() override {}
    void componentVisibilityChanged() override {}

    /** The band whose handle is within reach of position, or -1. */
    int bandAt (juce::Point<float> position) const;

    std::array<juce::Colour, numBands> bandColours;
    juce::Colour gridColour, centreLineColour, contourColour, fillColour, labelColour;
    int leftMargin = 18, topMargin = 21, bottomMargin = 10;
    int rightMargin = 0, dragStartX = 0, dragStartY = 0;
    EqBandParameters* const eqParameters;
    juce::UndoManager* const undoManager;
    std::array<float, numBands> handleX{}, handleY{};
    std::array<bool, numBands> bandChanged{};
    int bandUnderMouse = -1;
    int selectedBand = 0;
    int draggedBand = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EqGraph)
};
