#pragma once

#include "gui/panels/GEnvFunctionComp.h"
#include "gui/panels/ModulationComboboxAttachement.h"
#include "gui/widgets/NavigationArrowsComp.h"
#include "gui/widgets/ParamButton.h"
#include "gui/widgets/ParamSlider.h"
#include "gui/widgets/StripImageButton.h"
#include "gui/widgets/StripImageSlider.h"
#include "gui/widgets/StripImageToggle.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MatrixTree;
class RyxAudioProcessor;
struct GEnvParameters;

/** The compact panel of one graphical envelope: its curve with the newest voice's position, its
    amount, rate (or synced rate), phase, loop, retrigger and sync controls, the grid columns and
    snap it shares with the large editor, and its modulation target. Grid and snap live in the
    envelope and are not part of the sound, so changing them never marks the preset modified.
    Message thread. */
class RyxGEnvComponent : public juce::Component,
                         public juce::ComponentMovementWatcher,
                         public juce::Timer,
                         public juce::ChangeListener,
                         public juce::Slider::Listener,
                         public juce::Button::Listener
{
public:
    static constexpr int timerMs = 40;
    static constexpr int maxGrid = 32;

    RyxGEnvComponent (const juce::String& name, RyxAudioProcessor* processor, GEnvParameters& parameters,
                      RyxGEnv* gEnv, int index);
    ~RyxGEnvComponent() override;

    void timerCallback() override;
    void sliderValueChanged (juce::Slider* slider) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (juce::Button* button) override;
    using juce::ComponentMovementWatcher::componentMovedOrResized;
    using juce::ComponentMovementWatcher::componentVisibilityChanged;
    void componentMovedOrResized (bool, bool) override {}
    void componentPeerChanged() override {}
    void componentVisibilityChanged() override;

    /** The newest voice's read position in this envelope: 0..1 while its copy runs, 0 when it
        does not, -1 without a voice. */
    static float playPositionOf (RyxAudioProcessor& processor, int index);
    /** A grid knob's value as a column count: rounded half to even, at least 1. */
    static int gridSizeOf (double knobValue);

    RyxAudioProcessor& processor;
    juce::UndoManager* const undoManager;
    GEnvParameters& parameters;
    MatrixTree* const modMatrix;
    StripImageButton gridSizeHIncButton{"GEnvGridSizeHIncButton"};
    StripImageButton gridSizeHDecButton{"GEnvGridSizeHDecButton"};
    StripImageSlider gridSizeHKnob{juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox};
    std::unique_ptr<ParamSlider> amountKnob, rateKnob, syncedRateKnob, phaseKnob;
    std::unique_ptr<ParamButton> loopButton, retrigButton, syncButton;
    StripImageToggle snapButton;
    juce::ComboBox targetBox;
    NavigationArrowsComp targetArrows{&targetBox};
    std::unique_ptr<ModulationComboboxAttachement> targetAttachment;
    GEnvFunctionComp functionView;
    const int genvIndex;

private:
    std::unique_ptr<ParamSlider> addKnob (PluginParameter* parameter, const juce::String& name);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxGEnvComponent)
};
