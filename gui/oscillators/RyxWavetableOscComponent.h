#pragma once

#include "core/BoolParameter.h"
#include "gui/oscillators/OscsTablesBrowserComponent.h"
#include "gui/widgets/NavigationArrowsComp.h"
#include "gui/widgets/ParamButton.h"
#include "gui/widgets/ParamSlider.h"
#include "gui/widgets/ParamTab.h"
#include "gui/widgets/StripImageToggle.h"
#include "synth/RyxWavetableOscData.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class RyxAudioProcessor;
class RyxWavetableDisplay;
struct OscParameters;

/** The page of one main (wavetable) oscillator, slots 0-2: the current table's name on a button
    that opens the tables browser, arrows that step through the table's folder, the drawn frame,
    lamps for high-resolution and 3D tables, and the oscillator's knobs and switches, each bound
    to one of its parameters. It draws nothing itself and lays nothing out: the skin places every
    child by its name.

    Message thread. The oscillator data announces a new table on the loading thread and the
    bypass parameter may change on the host's thread: both are recorded and applied on the message
    thread (a 1 ms one-shot timer, an asynchronous update). */
class RyxWavetableOscComponent : public juce::Component,
                                 public RyxWavetableOscData::Listener,
                                 public juce::Button::Listener,
                                 public NavigationArrowsComp::Listener,
                                 public OscsTablesBrowserComponent::Listener,
                                 public juce::Timer,
                                 public PluginParameter::Listener,
                                 private juce::AsyncUpdater
{
public:
    static constexpr int fmSourceRadioGroup = 111;
    static constexpr int subTypeRadioGroup = 222;

    RyxWavetableOscComponent (RyxAudioProcessor* processor, int slot, OscParameters& parameters,
                              RyxWavetableOscData* data, OscsTablesBrowserComponent* browser);
    ~RyxWavetableOscComponent() override;

    void buttonClicked (juce::Button* button) override;
    void navigationArrowClicked (NavigationArrowsComp* arrows, bool leftArrow) override;
    void oscFileSelected (int slot, const juce::File& file) override;
    void wavetableChanged (RyxWavetableOscData* data, RyxWavetable* table) override;
    void subWaveChanged (RyxWavetableOscData* data, RyxWavetable* table) override;
    void parameterChanged (PluginParameter* parameter, double plainValue, double normalisedValue) override;
    void timerCallback() override;

    /** A knob for the parameter with the given step, named, added and shown. */
    ParamSlider* createKnob (double step, PluginParameter* parameter, const juce::String& name);
    /** Shows the pending table: its name in upper case, the lamps and which of morph or phase. */
    void updateFromWavetable();

    /** The knob of that component name, or null. */
    ParamSlider* findKnob (const juce::String& name) const;

    RyxAudioProcessor* const processor;
    juce::UndoManager& undoManager;
    RyxWavetableOscData* const data;
    OscsTablesBrowserComponent* const browser;
    OscParameters& parameters;
    /** The oscillator's tab groups, for the control info line. */
    ParamTab* firstTab = nullptr;
    ParamTab* secondTab = nullptr;

    NavigationArrowsComp arrows{nullptr};
    juce::TextButton tableButton;
    std::unique_ptr<RyxWavetableDisplay> display;
    const int slot;

    juce::OwnedArray<ParamSlider> knobs;
    juce::ImageComponent morphKnobTitle{"morphKnobTitle"}, phaseKnobTitle{"phaseKnobTitle"};
    juce::OwnedArray<StripImageToggle> fmSourceButtons;
    std::unique_ptr<ParamTab> fmSourceTab;
    StripImageToggle subSquareButton, subTriangleButton, subSineButton;
    std::unique_ptr<ParamTab> subTypeTab;
    StripImageToggle hdLamp, threeDLamp;
    std::unique_ptr<ParamButton> filterBypassButton, retrigButton;

private:
    void handleAsyncUpdate() override;

    /** Written by the loading thread, read by the timer; exchanged under the lock. */
    juce::SpinLock pendingLock;
    RyxWavetable::Ptr pendingTable;
    BoolParameter* const bypassParameter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxWavetableOscComponent)
};
