#pragma once

#include "core/MessageThreadRelay.h"
#include "core/PluginParameter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

/** Binds a slider (in the parameter's plain units) to a parameter both ways, plus an outside
    value (0..1, such as a hardware wheel's position) that moves the slider without touching the
    parameter. Each slider change is its own undo step inside the drag's host gesture; with
    returnToValueOnDragEnd the release sets the parameter back to the outside value, joining the
    last step. Parameter changes from other threads reach the slider through a relay that only
    sets atomics there (no lock, no allocation); many collapse into the latest. Message thread,
    except parameterChanged. The slider, parameter and undo manager outlive it. */
class RyxMidiParameterAttachment : public PluginParameter::Listener,
                                   public juce::Slider::Listener,
                                   public juce::Value::Listener
{
public:
    RyxMidiParameterAttachment (juce::Slider& slider, PluginParameter& parameter, juce::Value value,
                                juce::UndoManager* undoManager);
    ~RyxMidiParameterAttachment() override;

    void parameterChanged (PluginParameter* changed, double plainValue, double normalisedValue) override;
    void sliderValueChanged (juce::Slider* changed) override;
    void sliderDragStarted (juce::Slider* changed) override;
    void sliderDragEnded (juce::Slider* changed) override;
    void valueChanged (juce::Value& changed) override;
    /** Shows the latest parameter value on the slider (what the relay does). Message thread. */
    void handleAsyncUpdate();

    bool returnToValueOnDragEnd = false;

    juce::Value value;
    PluginParameter* const parameter;
    juce::Slider* const slider;
    std::atomic<float> lastParameterValue{0.0f};
    juce::UndoManager* const undoManager;

private:
    MessageThreadRelay relay{[this] (int) { handleAsyncUpdate(); }};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxMidiParameterAttachment)
};
