#pragma once

#include "core/PluginParameter.h"
#include "gui/widgets/NumberSliderLookAndFeel.h"
#include "gui/widgets/StripImageSlider.h"

/** A film-strip slider bound to one parameter. A drag (or a double-click to the default, a wheel
    step, a typed value) is one undo transaction inside one host gesture, one recorded edit per
    value; without an undo manager the value is set directly. The slider follows the parameter by
    polling it every 40 ms while its own visible flag is set, without notification, so following
    never records anything. Alt-click opens a number entry beside it. Message thread. */
class ParamSlider : public StripImageSlider, public juce::ComponentMovementWatcher, public juce::Timer
{
public:
    class NumberControl;

    ParamSlider (PluginParameter* parameter, SliderStyle style, TextEntryBoxPosition textBoxPosition,
                 juce::UndoManager* undoManager);
    ~ParamSlider() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void startedDragging() override;
    void stoppedDragging() override;
    void valueChanged() override;
    double getValueFromText (const juce::String& text) override;
    juce::String getTextFromValue (double value) override;
    void timerCallback() override;

    using juce::ComponentMovementWatcher::componentMovedOrResized;
    using juce::ComponentMovementWatcher::componentVisibilityChanged;
    void componentVisibilityChanged() override;
    void componentMovedOrResized (bool, bool) override {}
    void componentPeerChanged() override {}

    /** Opens the number entry in a call-out box on the desktop. */
    void showNumberControl();
    /** The number entry placed as showNumberControl places it; target is the area the call-out
        box points at, in screen coordinates. */
    std::unique_ptr<NumberControl> createNumberControl (juce::Rectangle<int>& target);

    PluginParameter* const parameter;
    juce::UndoManager* const undoManager;

private:
    juce::Component::SafePointer<juce::CallOutBox> numberBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParamSlider)
};

/** The number entry of a ParamSlider: the value as text, dragged up or down or typed after a
    double-click. Each drag or typed value is one undo transaction inside one host gesture on the
    owner's parameter. It holds its owner through a safe pointer: once the owner has gone, edits
    change nothing. */
class ParamSlider::NumberControl : public juce::Slider
{
public:
    explicit NumberControl (ParamSlider& owner);
    ~NumberControl() override;

    void paint (juce::Graphics& g) override;
    void startedDragging() override;
    void stoppedDragging() override;
    void valueChanged() override;
    double getValueFromText (const juce::String& text) override;
    juce::String getTextFromValue (double value) override;

    NumberSliderLookAndFeel numberLook;
    juce::Component::SafePointer<ParamSlider> owner;

private:
    /** The parameter whose gesture is open (parameters outlive the editor). */
    PluginParameter* gestureParameter = nullptr;
};
