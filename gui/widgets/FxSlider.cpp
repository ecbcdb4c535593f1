/*
 * A slider that moves a generic 0..1 control while its texts come from the display parameter.
 */
#include "gui/widgets/FxSlider.h"

FxSlider::FxSlider (const juce::String& sliderName, PluginParameter* controlled, PluginParameter* display,
                    SliderStyle style, TextEntryBoxPosition textBoxPosition, juce::UndoManager* um)
    : ParamSlider (controlled, style, textBoxPosition, um), displayParameter (display)
{
    setName (sliderName);
    setTextValueSuffix (displayParameter->getLabel());
}

FxSlider::~FxSlider() = default;

juce::String FxSlider::getTextFromValue (double value)
{
    return displayParameter->getText ((float) value, 0);
}

double FxSlider::getValueFromText (const juce::String& text)
{
    // Text is parsed into the display parameter's plain value and then normalised, so the result
    // lands in the controlled 0..1 range.
    return displayParameter->convertTo0to1 (displayParameter->getValueForText (text));
}
