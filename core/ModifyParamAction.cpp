/*
 * Carries out one undoable parameter edit: perform and undo each push their stored normalised
 * value through apply, which sets it and then notifies listeners.
 */
#include "core/ModifyParamAction.h"

PluginParameter::ModifyParamAction::ModifyParamAction (PluginParameter* p, float newNormalised,
                                                       float oldNormalised)
    : parameter (p), newValue (newNormalised), oldValue (oldNormalised)
{
}

bool PluginParameter::ModifyParamAction::perform()
{
    apply (newValue);
    // True tells the undo manager the edit took effect, so it keeps the action.
    return true;
}

bool PluginParameter::ModifyParamAction::undo()
{
    apply (oldValue);
    return true;
}

void PluginParameter::ModifyParamAction::apply (float value)
{
    // The two halves of setValueNotifyingHost: the host hears even an unchanged value.
    parameter->setValue (value);
    parameter->sendValueChangedMessageToListeners (value);
}
