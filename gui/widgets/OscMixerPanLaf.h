#pragma once

#include "gui/widgets/RyxLookAndFeel.h"

/** The look of the oscillator mixer's pan sliders: only the strip image as the thumb, at its own
    pixel size (halved for "@2"), no track and no background. */
class OscMixerPanLaf : public RyxLookAndFeel
{
public:
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                           juce::Slider&) override;
    void drawLinearSliderBackground (juce::Graphics&, int, int, int, int, float, float, float,
                                     juce::Slider::SliderStyle, juce::Slider&) override
    {
    }
};
