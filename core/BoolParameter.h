/*
 * Declares a two-step parameter kept in an atomic bool, so getValue and isOn read the state
 * without a lock while updateValue changes it; getValue never reports anything but 0 or 1.
 */
#pragma once

#include "core/PluginParameter.h"

/** An on/off parameter: normalised values above 0.5 are on. */
class BoolParameter : public PluginParameter
{
public:
    BoolParameter (const juce::String& parameterID, const juce::String& name, const juce::String& label,
                   bool defaultState);

    float getValue() const override { return value.load() ? 1.0f : 0.0f; }
    int getNumSteps() const override { return 2; }
    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;
    bool updateValue (float normalisedValue) override;

    bool isOn() const { return value.load(); }

private:
    std::atomic<bool> value;
};
