/*
 * Implements the begin, set and end steps for parameter-bound widgets; apply chains them for a
 * single click.
 */
#include "gui/widgets/ParameterEdit.h"

#include "core/ModifyParamAction.h"

#include <cmath>

namespace ParameterEdit
{
void begin (PluginParameter& parameter, juce::UndoManager* undoManager)
{
    // Opening the transaction before the gesture groups every action recorded during the gesture
    // into one undo step.
    if (undoManager != nullptr)
        undoManager->beginNewTransaction();
    parameter.beginChangeGesture();
}

void set (PluginParameter& parameter, float normalisedValue, juce::UndoManager* undoManager)
{
    if (!std::isfinite (normalisedValue))
        return;
    const float v = juce::jlimit (0.0f, 1.0f, normalisedValue);

    if (undoManager != nullptr)
    {
        // The old value is read here, before perform applies the action, so undo has the value to
        // go back to.
        undoManager->perform (new PluginParameter::ModifyParamAction (&parameter, v, parameter.getValue()));
        return;
    }
    parameter.setValue (v);
    parameter.sendValueChangedMessageToListeners (v);
}

void end (PluginParameter& parameter)
{
    parameter.endChangeGesture();
}

void apply (PluginParameter& parameter, float normalisedValue, juce::UndoManager* undoManager)
{
    begin (parameter, undoManager);
    set (parameter, normalisedValue, undoManager);
    // end runs even when set ignored a non-finite value, so the host gesture is always closed.
    end (parameter);
}
} // namespace ParameterEdit
