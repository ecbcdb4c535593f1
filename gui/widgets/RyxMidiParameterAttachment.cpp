/*
 * Binds a slider both ways to a plugin parameter and to a juce::Value holding a normalised value.
 * Slider moves are written to the parameter through ParameterEdit, drags frame them in a change
 * gesture, parameter changes return to the slider on the message thread, and Value changes set the
 * slider without notifying anyone.
 */
#include "gui/widgets/RyxMidiParameterAttachment.h"

#include "gui/widgets/ParameterEdit.h"

#include <cmath>

RyxMidiParameterAttachment::RyxMidiParameterAttachment (juce::Slider& s, PluginParameter& p, juce::Value v,
                                                        juce::UndoManager* um)
    : value (v), parameter (&p), slider (&s), undoManager (um)
{
    // A range whose maximum is not above its minimum becomes minimum plus 1; e.g. 3..3 becomes
    // 3..4.
    const double maximum = p.maxValue > p.minValue ? (double) p.maxValue : (double) p.minValue + 1.0;
    slider->setRange (p.minValue, maximum, 0.0);
    slider->setValue (p.convertFrom0to1 (p.getValue()), juce::sendNotificationAsync);

    slider->addListener (this);
    value.addListener (this);
    parameter->addListener (this);
}

RyxMidiParameterAttachment::~RyxMidiParameterAttachment()
{
    relay.stop();
    slider->removeListener (this);
    value.removeListener (this);
    parameter->removeListener (this);
}

void RyxMidiParameterAttachment::sliderValueChanged (juce::Slider*)
{
    const float normalised = parameter->convertTo0to1 ((float) slider->getValue());
    if (undoManager != nullptr)
        undoManager->beginNewTransaction();
    // The drag's gesture frames these; outside a drag the host still hears the change.
    ParameterEdit::set (*parameter, normalised, undoManager);
}

void RyxMidiParameterAttachment::sliderDragStarted (juce::Slider*)
{
    parameter->beginChangeGesture();
}

void RyxMidiParameterAttachment::sliderDragEnded (juce::Slider*)
{
    // With returnToValueOnDragEnd set, the parameter goes back to the Value's normalised level
    // before the gesture closes.
    if (returnToValueOnDragEnd)
        ParameterEdit::set (*parameter, (float) (double) value.getValue(), undoManager);
    parameter->endChangeGesture();
}

void RyxMidiParameterAttachment::parameterChanged (PluginParameter*, double plainValue, double)
{
    lastParameterValue.store ((float) plainValue);
    // Off the message thread the value waits in lastParameterValue and relay defers the slider
    // update; on it, the slider updates at once.
    if (juce::MessageManager::existsAndIsCurrentThread())
        handleAsyncUpdate();
    else
        relay.raise (0);
}

void RyxMidiParameterAttachment::handleAsyncUpdate()
{
    const float plain = lastParameterValue.load();
    // Non-finite values are dropped, so the slider keeps its last position.
    if (std::isfinite (plain))
        slider->setValue (plain, juce::dontSendNotification);
}

void RyxMidiParameterAttachment::valueChanged (juce::Value&)
{
    const float normalised = (float) (double) value.getValue();
    if (std::isfinite (normalised))
        slider->setValue (parameter->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalised)),
                          juce::dontSendNotification);
}
