/*
 * Converts between a 0..1 value and percent text: 0.25 shows as "25.00 %", and a typed "25" reads
 * back as about 0.25.
 */
#include "gui/widgets/PercentageSlider.h"

PercentageSlider::~PercentageSlider() = default;

double PercentageSlider::getValueFromText (const juce::String& text)
{
    return juce::Slider::getValueFromText (text) * (double) 0.01f;
}

juce::String PercentageSlider::getTextFromValue (double value)
{
    return juce::String (value * 100.0, 2) + " " + getTextValueSuffix();
}
