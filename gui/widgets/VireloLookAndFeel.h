#pragma once

#include "gui/widgets/MultiSliderComponent.h"
#include "gui/widgets/PeakMeterComponent.h"

/** The base of every look of the system: the framework's V3 look plus film-strip drawing for
    StripImageSlider (a rotary slider shows one square frame of its strip, a linear slider its
    image as the thumb) and the drawing of level meters and multi-sliders. No state beyond its
    colour table. Message thread. */
class VireloLookAndFeel : public juce::LookAndFeel_V3,
                          public MultiSliderComponent::VireloLookAndFeelMethods,
                          public PeakMeterComponent::VireloLookAndFeelMethods
{
public:
    VireloLookAndFeel();

    void drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                juce::Slider& slider) override;
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider& slider) override;
    int getSliderThumbRadius (juce::Slider& slider) override;

    void drawMultiSliderBackground (juce::Graphics& g) override;
    float getMultiSliderGap() override { return 2.0f; }
    void drawPeakMeter (juce::Graphics& g, PeakMeterComponent& meter, float level, float levelDb) override;

    /** The frame a rotary strip shows: its source square in the image, or an empty rectangle for
        a slider that is not a strip slider with an image. */
    static juce::Rectangle<int> getRotaryFrame (juce::Slider& slider, float position);
    static bool isVerticalStyle (juce::Slider::SliderStyle style);
};
