/*
 * Turns normalised values into an atomic on/off state through one 0.5 threshold, both for updates
 * and for parsed text; the text shown prefers a non-empty valueTexts entry.
 */
#include "core/BoolParameter.h"

BoolParameter::BoolParameter (const juce::String& parameterID, const juce::String& parameterName,
                              const juce::String& unitLabel, bool defaultState)
    : PluginParameter (parameterID, parameterName, unitLabel, 0.0f, 1.0f), value (defaultState)
{
    defaultValue = defaultState ? 1.0f : 0.0f;
}

juce::String BoolParameter::getText (float normalisedValue, int) const
{
    const int key = juce::roundToInt (normalisedValue);
    if (valueTexts.contains (key) && valueTexts[key].isNotEmpty())
        return valueTexts[key];
    return normalisedValue > 0.5f ? "1" : "0";
}

float BoolParameter::getValueForText (const juce::String& text) const
{
    return text.getFloatValue() > 0.5f ? 1.0f : 0.0f;
}

bool BoolParameter::updateValue (float normalisedValue)
{
    const bool newState = normalisedValue > 0.5f;
    // exchange hands back the old state, so this is true only when the state flips: 0.6 after 0.9
    // returns false.
    return value.exchange (newState) != newState;
}
