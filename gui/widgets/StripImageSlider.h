#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A slider drawn by the looks from a film strip: rotary styles show one square frame of a
    vertical strip per position (a second column, when present, holds the disabled look); linear
    styles use the image as their thumb. The four fields are written together, without a
    repaint, by the skin loader or the owning panel. Message thread. */
class StripImageSlider : public juce::Slider
{
public:
    StripImageSlider() = default;
    StripImageSlider (SliderStyle style, TextEntryBoxPosition textBoxPosition);
    ~StripImageSlider() override;

    void setImage (const juce::Image& image, bool highResolution, float scale, bool disabledFrames);

    juce::Image stripImage;
    bool isHighResolution = false;
    float uiScale = 1.0f;
    bool hasDisabledFrames = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StripImageSlider)
};
