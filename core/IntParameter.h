#pragma once

#include "core/PluginParameter.h"

/** A whole-number parameter; its plain value is the normalised value mapped onto the range and
    rounded to the nearest integer. */
class IntParameter : public PluginParameter
{
public:
    IntParameter (const juce::String& parameterID, const juce::String& name, const juce::String& label,
                  int minimum, int maximum, int defaultPlain);

    float getValue() const override { return value.load(); }
    int getNumSteps() const override;
    float getValueForText (const juce::String& text) const override;
    bool updateValue (float normalisedValue) override;
    float convertFrom0to1 (float normalisedValue) const override;

    int getIntValue() const { return (int) convertFrom0to1 (getValue()); }

    const float interval = 1.0f;

private:
    std::atomic<float> value;
};
