#include "gui/panels/EqComponent.h"

namespace
{
constexpr int bandControlsHeight = 40;
} // namespace

EqComponent::EqComponent (MasterEq& equaliser, juce::UndoManager* undo)
    : juce::ComponentMovementWatcher (this), eq (equaliser), undoManager (undo), graph (equaliser, undo)
{
    graph.addChangeListener (this);
    addAndMakeVisible (graph);
    for (auto& band : bandControls)
    {
        band.addChangeListener (this);
        addChildComponent (band);
    }
    bandControls[0].setVisible (true);
    setLookAndFeel (&eqLookAndFeel);
}

EqComponent::~EqComponent()
{
    setLookAndFeel (nullptr);
}

void EqComponent::lookAndFeelChanged()
{
    auto& look = getLookAndFeel();
    graph.gridColour = look.findColour (EQLookAndFeel::gridColourId);
    graph.centreLineColour = look.findColour (EQLookAndFeel::centreLineColourId);
    graph.contourColour = look.findColour (EQLookAndFeel::contourColourId);
    graph.fillColour = look.findColour (EQLookAndFeel::fillColourId);
    graph.labelColour = look.findColour (EQLookAndFeel::labelColourId);
    graph.repaint();
}

void EqComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &graph)
        showBandControls (graph.selectedBand);
}

void EqComponent::showBandControls (int band)
{
    for (size_t i = 0; i < bandControls.size(); ++i)
        bandControls[i].setVisible ((int) i == band);
}

void EqComponent::resized()
{
    ImageBasedComponent::resized();
    auto area = getLocalBounds();
    const auto controls = area.removeFromBottom (bandControlsHeight);
    graph.setBounds (area);
    for (auto& band : bandControls)
        band.setBounds (controls);
}
