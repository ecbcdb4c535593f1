#pragma once

#include "fx/MasterEq.h"
#include "gui/panels/EQLookAndFeel.h"
#include "gui/panels/EqGraph.h"
#include "gui/panels/OneFilterControlComp.h"
#include "gui/skin/ImageBasedComponent.h"

#include <array>

/** The equaliser editor: the response graph and, below it, the value boxes of the band selected
    in the graph, drawn with their own look. A box edit writes only the edited parameter, at once;
    a box drag is one undo transaction and one host gesture, as are an arrow click and a typed
    value. While shown, a 40 ms timer brings the boxes to the parameters. Message thread. */
class EqComponent : public ImageBasedComponent,
                    public juce::ComponentMovementWatcher,
                    public juce::ChangeListener,
                    public juce::Timer
{
public:
    static constexpr int timerMs = 40;

    EqComponent (MasterEq& eq, juce::UndoManager* undoManager);
    ~EqComponent() override;

    void lookAndFeelChanged() override;
    void resized() override;
    void timerCallback() override;
    using juce::ComponentMovementWatcher::componentMovedOrResized;
    using juce::ComponentMovementWatcher::componentVisibilityChanged;
    void componentMovedOrResized (bool, bool) override {}
    void componentPeerChanged() override {}
    void componentVisibilityChanged() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    EQLookAndFeel eqLookAndFeel;
    MasterEq& eq;
    juce::UndoManager* const undoManager;
    std::array<OneFilterControlComp, EqGraph::numBands> bandControls;
    EqGraph graph;
    int margin = 0;

private:
    void showBandControls (int band);
    void write (int band, OneFilterControlComp::Column column, double value);
    void setGesture (int band, OneFilterControlComp::Column column, bool begin);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EqComponent)
};
