#include "core/IntParameter.h"

#include <cmath>

IntParameter::IntParameter (const juce::String& parameterID, const juce::String& parameterName,
                            const juce::String& unitLabel, int minimum, int maximum, int defaultPlain)
    : PluginParameter (parameterID, parameterName, unitLabel, (float) minimum, (float) maximum),
      // A range of one value has only the normalised position 0 (not 0 / 0).
      value (maximum != minimum ? (float) (defaultPlain - minimum) / (float) (maximum - minimum) : 0.0f)
{
    defaultValue = value.load();
    numDecimals = 0;
}

int IntParameter::getNumSteps() const
{
    // Every value of the range counts, whichever way it runs (a unit's 18 .. 0 has 19).
    return std::abs (juce::roundToInt ((maxValue - minValue) / interval)) + 1;
}

float IntParameter::getValueForText (const juce::String& text) const
{
    return (float) text.getIntValue();
}

bool IntParameter::updateValue (float normalisedValue)
{
    return value.exchange (normalisedValue) != normalisedValue;
}

float IntParameter::convertFrom0to1 (float x) const
{
    return std::round (minValue + (maxValue - minValue) * x);
}
