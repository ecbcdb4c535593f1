#pragma once

#include "fx/MasterEq.h"
#include "gui/panels/EQLookAndFeel.h"
#include "gui/panels/EqGraph.h"
#include "gui/panels/OneFilterControlComp.h"
#include "gui/skin/ImageBasedComponent.h"

#include <array>

/** The equaliser editor: the response graph and the controls of the band selected in it, drawn
    with their own look. Message thread. */
class EqComponent : public ImageBasedComponent,
                    public juce::ComponentMovementWatcher,
                    public juce::ChangeListener,
                    public juce::Timer
{
public:
    EqComponent (MasterEq& eq, juce::UndoManager* undoManager);
    ~EqComponent() override;

    void lookAndFeelChanged() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void resized() override;
    void timerCallback() override {}
    void componentMovedOrResized (bool, bool) override {}
    void componentPeerChanged() override {}
    void componentVisibilityChanged() override {}

    EQLookAndFeel eqLookAndFeel;
    MasterEq& eq;
    juce::UndoManager* const undoManager;
    std::array<OneFilterControlComp, EqGraph::numBands> bandControls;
    EqGraph graph;

private:
    void showBandControls (int band);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EqComponent)
};
