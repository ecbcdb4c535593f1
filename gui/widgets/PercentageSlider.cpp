#include "gui/widgets/PercentageSlider.h"

#include <cmath>

PercentageSlider::PercentageSlider (SliderStyle style, TextEntryBoxPosition textBoxPosition)
    : StripImageSlider (style, textBoxPosition)
{
}

juce::String PercentageSlider::getTextFromValue (double value)
{
    return juce::String (value * 100.0, 2) + " " + getTextValueSuffix();
}

double PercentageSlider::getValueFromText (const juce::String& text)
{
    const auto percent = text.retainCharacters ("-+.0123456789eE").getDoubleValue();
    return std::isfinite (percent) ? percent * 0.01 : getValue();
}
