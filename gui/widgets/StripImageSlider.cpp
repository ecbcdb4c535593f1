/*
 * Stores the strip and its drawing settings for the look and feel to read at its next paint;
 * nothing here checks the image or repaints.
 */
#include "gui/widgets/StripImageSlider.h"

StripImageSlider::StripImageSlider (SliderStyle style, TextEntryBoxPosition textBoxPosition)
    : juce::Slider (style, textBoxPosition)
{
}

StripImageSlider::~StripImageSlider() = default;

void StripImageSlider::setImage (const juce::Image& image, bool highResolution, float scale,
                                 bool disabledFrames)
{
    stripImage = image;
    isHighResolution = highResolution;
    uiScale = scale;
    hasDisabledFrames = disabledFrames;
}
