/*
 * Builds the play panel: switches and knobs come from small helpers that give them undo, while the
 * glide knob gets none. Each wheel is a plain StripImageSlider set to its parameter's value and
 * then bound by a RyxMidiParameterAttachment. The attachment ties the wheel to the parameter, the
 * processor's wheel value and the undo manager. The destructor releases members in a fixed order,
 * so nothing outlives what it refers to.
 */
#include "gui/RyxPortamentoComponent.h"

#include "gui/widgets/StripImageToggle.h"

RyxPortamentoComponent::RyxPortamentoComponent (RyxAudioProcessor& p)
    : processor (p), undoManager (&p.undoManager)
{
    setName ("RyxPortamentoComponent");

    legatoButton = makeSwitch ("legatoButton", processor.legato);
    slideButton = makeSwitch ("slideButton", processor.slide);

    // The glide time edits without undo, in whole milliseconds, on a number that cannot be typed into.
    portamentoKnob = std::make_unique<PortamentoParamSlider> (
        processor.portamento, juce::Slider::RotaryVerticalDrag, juce::Slider::TextBoxBelow, nullptr);
    // No value pop-up; the text box below shows the number.
    portamentoKnob->setPopupDisplayEnabled (false, false, nullptr);
    portamentoKnob->setName ("portamentoKnob");
    portamentoKnob->setRange (portamentoKnob->getMinimum(), portamentoKnob->getMaximum(), 1.0);
    portamentoKnob->setTextBoxIsEditable (false);
    // The look is owned by this panel and is cleared again in the destructor before the knob goes.
    portamentoKnob->setLookAndFeel (&numberLookAndFeel);
    portamentoKnob->setColour (juce::Slider::textBoxTextColourId, juce::Colours::whitesmoke);
    portamentoKnob->setColour (juce::Slider::textBoxHighlightColourId, juce::Colours::whitesmoke);
    addAndMakeVisible (*portamentoKnob);

    modWheel = makeWheel ("modWheel", *processor.modWheel);
    modWheelAttachment = std::make_unique<RyxMidiParameterAttachment> (*modWheel, *processor.modWheel,
                                                                       processor.modWheelValue, undoManager);

    pitchWheel = makeWheel ("pitchWheel", *processor.pitchWheel);
    pitchWheelAttachment = std::make_unique<RyxMidiParameterAttachment> (
        *pitchWheel, *processor.pitchWheel, processor.pitchWheelValue, undoManager);
    // Only the pitch wheel returns when a drag ends; the mod wheel stays where it was left.
    pitchWheelAttachment->returnToValueOnDragEnd = true;

    bendRangeKnob = makeKnob ("bendRangeKnob", processor.bendRange);
    polyKnob = makeKnob ("polyKnob", processor.poly);
    monoButton = makeSwitch ("monoButton", processor.mono);
}

RyxPortamentoComponent::~RyxPortamentoComponent()
{
    // Each attachment goes before its wheel, the glide number before its look.
    monoButton.reset();
    polyKnob.reset();
    bendRangeKnob.reset();
    pitchWheelAttachment.reset();
    pitchWheel.reset();
    modWheelAttachment.reset();
    modWheel.reset();
    // Clearing the look first means the knob no longer points to numberLookAndFeel when it is
    // destroyed.
    if (portamentoKnob != nullptr)
        portamentoKnob->setLookAndFeel (nullptr);
    portamentoKnob.reset();
}

std::unique_ptr<ParamButton> RyxPortamentoComponent::makeSwitch (const juce::String& name,
                                                                 PluginParameter* parameter)
{
    // The switch edits through the undo manager.
    auto button = std::make_unique<ParamButton> (name, new StripImageToggle(), parameter, undoManager, false);
    addAndMakeVisible (*button);
    return button;
}

std::unique_ptr<StripImageSlider> RyxPortamentoComponent::makeWheel (const juce::String& name,
                                                                     const PluginParameter& parameter)
{
    auto wheel =
        std::make_unique<StripImageSlider> (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
    // Already where the parameter is, so that binding it writes nothing back: opening the editor
    // never counts as an edit.
    wheel->setRange (parameter.minValue, juce::jmax (parameter.maxValue, parameter.minValue + 1.0f), 0.0);
    // getValue is normalised; convertFrom0to1 maps it into the parameter's own range to match the
    // wheel's range.
    wheel->setValue (parameter.convertFrom0to1 (parameter.getValue()), juce::dontSendNotification);
    wheel->setPopupDisplayEnabled (false, false, nullptr);
    wheel->setName (name);
    addAndMakeVisible (*wheel);
    return wheel;
}

std::unique_ptr<ParamSlider> RyxPortamentoComponent::makeKnob (const juce::String& name,
                                                               PluginParameter* parameter)
{
    // Knobs, unlike the glide time, edit through the undo manager.
    auto knob = std::make_unique<ParamSlider> (parameter, juce::Slider::RotaryVerticalDrag,
                                               juce::Slider::NoTextBox, undoManager);
    knob->setPopupDisplayEnabled (false, false, nullptr);
    addAndMakeVisible (*knob);
    knob->setName (name);
    return knob;
}
