#pragma once

#include "gui/widgets/StripImageSlider.h"

/** A film-strip slider over 0 .. 1 that shows its value as a percentage with two decimals, a blank
    and its text suffix ("25.00 %"), and reads typed text back divided by 100. */
class PercentageSlider : public StripImageSlider
{
public:
    using StripImageSlider::StripImageSlider;
    ~PercentageSlider() override;

    double getValueFromText (const juce::String& text) override;
    juce::String getTextFromValue (double value) override;
};
