#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

struct MasterEq;

/** The equaliser's response graph: the four bands' combined curve on a logarithmic frequency axis
    (20 Hz to 22050 Hz) and a ±15 dB gain axis, with one handle per band. Dragging a handle sets
    its band's frequency and gain, Shift-dragging its Q, a double-click its gain to 0 dB; one drag
    is one undo transaction and one host gesture. Selecting a handle tells the change listeners.
    The handles follow the parameters on a 40 ms timer while the graph is shown. A graph too small
    to hold its plot maps, paints and edits nothing. Message thread. */
class EqGraph : public juce::Component,
                public juce::ComponentMovementWatcher,
                public juce::Timer,
                public juce::ChangeBroadcaster
{
public:
    static constexpr int numBands = 4;
    static constexpr float minFrequency = 20.0f, maxFrequency = 22050.0f, gainRange = 15.0f;
    static constexpr float minQ = 0.1f, maxQ = 25.0f;
    static constexpr int timerMs = 40;

    EqGraph (MasterEq& eq, juce::UndoManager* undoManager);
    ~EqGraph() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;
    using juce::ComponentMovementWatcher::componentMovedOrResized;
    using juce::ComponentMovementWatcher::componentVisibilityChanged;
    void componentMovedOrResized (bool, bool) override {}
    void componentPeerChanged() override {}
    void componentVisibilityChanged() override;

    /** Whether the plot has room: wider than the left margin and a height above both margins. */
    bool hasPlot() const;
    float xOfFrequency (float frequency) const;
    float frequencyAtX (float x) const;
    float yOfGain (float decibels) const;
    float gainAtY (float y) const;

    std::array<juce::Colour, numBands> bandColours;
    juce::Colour gridColour, centreLineColour, contourColour, fillColour, labelColour;
    int leftMargin = 18, topMargin = 21, bottomMargin = 10;
    std::array<int, 3> gridX{};
    MasterEq& eq;
    juce::UndoManager* const undoManager;
    std::array<float, numBands> handleX{}, handleY{};
    std::array<bool, numBands> bypassed{};
    int hoveredBand = -1;
    int selectedBand = 0;
    juce::Point<float> lastMouse;

private:
    int plotHeight() const { return getHeight() - topMargin - bottomMargin; }
    void setGesture (int band, bool begin);
    int gestureBand = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EqGraph)
};
