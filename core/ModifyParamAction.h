#pragma once

#include "core/PluginParameter.h"

/** One undoable edit: perform sets the new normalised value, undo the old one; both then tell
    the host, even when the value did not change. Never merged with another edit. Message thread. */
class PluginParameter::ModifyParamAction : public juce::UndoableAction
{
public:
    ModifyParamAction (PluginParameter* parameter, float newValue, float oldValue);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 10; }

    PluginParameter* const parameter;
    const float newValue;
    const float oldValue;

private:
    void apply (float value);
};
