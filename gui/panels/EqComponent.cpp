/*
 * Joins the response graph to per-band value boxes under it. The graph's change messages pick
 * which band's boxes are visible, and editing a box shows that band. Box edits write one parameter
 * through MasterEq. A drag's transaction and host gesture are opened by onDrag; any other edit
 * gets its own transaction and a gesture around its single write. While visible, a timer copies
 * the parameters back into the boxes without notification, so showing a value never writes it.
 */
#include "gui/panels/EqComponent.h"

#include <cmath>

namespace
{
// Shares of the width and height; with width 400 and height 200, resized gives a 16-pixel margin
// and a graph 142 pixels tall.
constexpr float marginShare = 0.04f, graphShare = 0.71f;
} // namespace

EqComponent::EqComponent (MasterEq& equaliser, juce::UndoManager* undo)
    : juce::ComponentMovementWatcher (this), eq (equaliser), undoManager (undo), graph (equaliser, undo)
{
    graph.addChangeListener (this);
    addAndMakeVisible (graph);
    for (int b = 0; b < EqGraph::numBands; ++b)
    {
        auto& band = bandControls[(size_t) b];
        band.onEdit = [this, b] (OneFilterControlComp::Column column, double value, bool dragging) {
            // Editing a band's box brings that band's boxes forward, even if the graph selected
            // another.
            showBandControls (b);
            // A drag is one step, begun at its start; an arrow click or a typed value its own.
            if (!dragging && undoManager != nullptr)
                undoManager->beginNewTransaction();
            if (!dragging)
                setGesture (b, column, true);
            // During a drag the transaction and gesture were opened by onDrag, so only the value
            // is written here.
            write (b, column, value);
            if (!dragging)
                setGesture (b, column, false);
            repaint();
        };
        // Called with starts true when a drag begins and false when it ends, so each drag has one
        // transaction and one begin/end pair.
        band.onDrag = [this, b] (OneFilterControlComp::Column column, bool starts) {
            if (starts && undoManager != nullptr)
                undoManager->beginNewTransaction();
            setGesture (b, column, starts);
        };
        addChildComponent (band);
    }
    // Band 1's boxes start visible, which matches the graph's initial selectedBand of 0.
    bandControls[0].setVisible (true);
    setLookAndFeel (&eqLookAndFeel);
}

EqComponent::~EqComponent()
{
    // Detaches the look before the members go, so no child is left drawing with a look that is
    // being destroyed.
    setLookAndFeel (nullptr);
}

void EqComponent::write (int band, OneFilterControlComp::Column column, double value)
{
    switch (column)
    {
        case OneFilterControlComp::frequencyColumn:
            eq.setFrequency (band, value);
            break;
        case OneFilterControlComp::gainColumn:
            // The box shows decibels but MasterEq takes a linear gain: 6 dB gives 10^0.3, about
            // 1.995, and 0 dB gives 1.
            eq.setGain (band, std::pow (10.0, value / 20.0));
            break;
        case OneFilterControlComp::qColumn:
            eq.setQ (band, value);
            break;
        case OneFilterControlComp::numColumns:
            break;
    }
}

void EqComponent::setGesture (int band, OneFilterControlComp::Column column, bool begin)
{
    const auto& p = eq.bandParameters;
    const auto b = (size_t) band;
    // Any column other than frequency or gain falls to Q; a band without that parameter gets no
    // gesture.
    auto* parameter = column == OneFilterControlComp::frequencyColumn ? p.frequency[b]
                      : column == OneFilterControlComp::gainColumn    ? p.gain[b]
                                                                      : p.q[b];
    if (parameter == nullptr)
        return;
    if (begin)
        parameter->beginChangeGesture();
    else
        parameter->endChangeGesture();
}

void EqComponent::lookAndFeelChanged()
{
    // A skin's band colours, when it has them; until then captions, boxes and handles keep theirs.
    if (isColourSpecified (EQLookAndFeel::band1ColourId) ||
        getLookAndFeel().isColourSpecified (EQLookAndFeel::band1ColourId))
    {
        for (int b = 0; b < EqGraph::numBands; ++b)
        {
            const auto colour = findColour (EQLookAndFeel::band1ColourId + b);
            bandControls[(size_t) b].setColours (colour);
            graph.bandColours[(size_t) b] = colour;
        }
    }
    // The graph's five colours are taken only from an EQLookAndFeel, whose constructor sets all of
    // them.
    if (dynamic_cast<EQLookAndFeel*> (&getLookAndFeel()) != nullptr)
    {
        graph.gridColour = findColour (EQLookAndFeel::gridColourId);
        graph.centreLineColour = findColour (EQLookAndFeel::centreLineColourId);
        graph.contourColour = findColour (EQLookAndFeel::contourColourId);
        graph.fillColour = findColour (EQLookAndFeel::fillColourId);
        graph.labelColour = findColour (EQLookAndFeel::labelColourId);
    }
    graph.repaint();
}

void EqComponent::resized()
{
    ImageBasedComponent::resized();
    const int w = getWidth(), h = getHeight();
    margin = juce::roundToInt (marginShare * (float) w);
    // The band boxes take the strip below the graph, indented by the margin: at 400 by 200 they
    // sit at (16, 142) and measure 384 by 58.
    const int graphHeight = juce::jmin (h, juce::roundToInt (graphShare * (float) h));
    graph.setBounds (0, 0, w, graphHeight);
    const int x = juce::jmin (margin, w);
    for (auto& band : bandControls)
        band.setBounds (x, graphHeight, w - x, h - graphHeight);
}

void EqComponent::componentVisibilityChanged()
{
    if (isVisible())
        startTimer (timerMs);
    else
        stopTimer();
}

void EqComponent::timerCallback()
{
    const auto& p = eq.bandParameters;
    for (size_t b = 0; b < bandControls.size(); ++b)
    {
        // A band lacking any of its three parameters keeps its boxes as they are.
        if (p.frequency[b] == nullptr || p.gain[b] == nullptr || p.q[b] == nullptr)
            continue;
        auto& band = bandControls[b];
        // Without notification: the timer only shows, it never writes.
        const auto show = [] (juce::Slider& box, float value) {
            // Skipping equal values avoids needless setValue calls on every tick.
            if (value != (float) box.getValue())
                box.setValue (value, juce::dontSendNotification);
        };
        show (band.box (OneFilterControlComp::frequencyColumn), p.frequency[b]->getPlainValue());
        show (band.box (OneFilterControlComp::qColumn), p.q[b]->getPlainValue());
        show (band.box (OneFilterControlComp::gainColumn), p.gain[b]->getPlainValue());
    }
}

void EqComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Deselecting in the graph (band -1) leaves the current band's boxes in view.
    if (source == &graph && graph.selectedBand >= 0)
        showBandControls (graph.selectedBand);
    repaint();
}

void EqComponent::showBandControls (int band)
{
    // Exactly one band's boxes are visible for a band in range; a band out of range would hide
    // them all.
    for (size_t i = 0; i < bandControls.size(); ++i)
        bandControls[i].setVisible ((int) i == band);
}
