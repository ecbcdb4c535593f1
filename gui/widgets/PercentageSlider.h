#pragma once

#include "gui/widgets/StripImageSlider.h"

/** A film-strip slider whose 0..1 value reads as a percentage: 0.5 shows "50.00 %" (with the
    text suffix), and typed text is read as percent. Message thread. */
class PercentageSlider : public StripImageSlider
{
public:
    PercentageSlider (SliderStyle style, TextEntryBoxPosition textBoxPosition);

    juce::String getTextFromValue (double value) override;
    double getValueFromText (const juce::String& text) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PercentageSlider)
};
