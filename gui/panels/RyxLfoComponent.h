#pragma once

#include "gui/widgets/NavigationArrowsComp.h"
#include "gui/widgets/ParamButton.h"
#include "gui/widgets/ParamComboBox.h"
#include "gui/widgets/ParamSlider.h"
#include "gui/widgets/PercentageSlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class MatrixTree;
class RyxAudioProcessor;
struct LfoParameters;

/** The panel of one LFO: its shape menu and live shape, rate, synced rate, depth, phase and delay
    knobs, loop, retrigger and sync switches, and two targets. A target is a row of the modulation
    matrix whose source is this LFO, edited through a destination menu and a send knob; the rows
    are written straight into the matrix document (not undoable) and every change of the document,
    from anywhere, shows again. Message thread; the document's notifications arrive there too (or
    on the preset loader's thread while it holds the message-manager lock). */
class RyxLfoComponent : public juce::Component,
                        public juce::ComponentMovementWatcher,
                        public juce::Slider::Listener,
                        public juce::ComboBox::Listener,
                        public juce::ValueTree::Listener,
                        public juce::Timer,
                        public juce::ChangeListener
{
public:
    class LfoTableComp;
    static constexpr int numTargets = 2;

    RyxLfoComponent (RyxAudioProcessor* processor, int index, MatrixTree* matrix);
    ~RyxLfoComponent() override;

    void resized() override;
    /** A destination's text changed: the target menus are rebuilt, keeping their positions. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void timerCallback() override;
    using juce::ComponentMovementWatcher::componentMovedOrResized;
    using juce::ComponentMovementWatcher::componentVisibilityChanged;
    void componentMovedOrResized (bool, bool) override {}
    void componentPeerChanged() override {}
    void componentVisibilityChanged() override;
    void sliderValueChanged (juce::Slider* slider) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override { updateFromMatrix(); }
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override { updateFromMatrix(); }
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override { updateFromMatrix(); }
    void valueTreeParentChanged (juce::ValueTree&) override { updateFromMatrix(); }
    void valueTreeRedirected (juce::ValueTree&) override { updateFromMatrix(); }

    /** Binds the two target slots to their rows: slot 1 to this LFO's first row, slot 2 to its
        second, each else to a free row the other slot does not hold; a slot without such a row is
        unbound. Writes nothing. */
    void bindConnectionRows();
    /** Binds, then shows each bound slot's destination and depth. */
    void updateFromMatrix();
    /** The position of the slot's row in the document; -1 when unbound or gone. */
    int rowIndexOf (int slot) const;

    RyxAudioProcessor& processor;
    juce::UndoManager* const undoManager;
    LfoParameters& parameters;
    MatrixTree* const modMatrix;
    const int lfoIndex;
    const juce::String sourceName;

    std::unique_ptr<ParamComboBox> typeBox;
    std::unique_ptr<NavigationArrowsComp> typeArrows;
    std::unique_ptr<LfoTableComp> shapeView;
    std::unique_ptr<ParamSlider> delayKnob, rateKnob, syncedRateKnob, depthKnob, phaseKnob;
    std::unique_ptr<ParamButton> loopButton, retrigButton, syncButton;
    std::array<std::unique_ptr<NavigationArrowsComp>, numTargets> targetArrows;
    std::array<std::unique_ptr<juce::ComboBox>, numTargets> targetBoxes;
    std::array<std::unique_ptr<PercentageSlider>, numTargets> sendKnobs;
    std::array<juce::ValueTree, numTargets> rows;
    juce::StringArray destinationNames;

private:
    std::unique_ptr<ParamSlider> addKnob (PluginParameter* parameter, const juce::String& name,
                                          double interval);
    void bindSlot (int slot);
    /** The first free row that the other slot does not hold; -1 when none. */
    int findFreeRowFor (int slot) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxLfoComponent)
};
