/*
 * Draws a pan slider as its strip image alone, placed at the thumb position.
 */
#include "gui/widgets/OscMixerPanLaf.h"

#include "gui/widgets/StripImageSlider.h"

void OscMixerPanLaf::drawLinearSlider (juce::Graphics& g, int x, int y, int, int, float sliderPos, float,
                                       float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    // Sliders that are not StripImageSlider, or that have no valid image, draw nothing.
    auto* strip = dynamic_cast<StripImageSlider*> (&slider);
    if (strip == nullptr || !strip->stripImage.isValid())
        return;

    const int r = getSliderThumbRadius (slider);
    const auto& image = strip->stripImage;
    // A high-resolution image is drawn at half its pixel size; for example, 40x20 pixels show as
    // 20x10.
    const int d = strip->isHighResolution ? 2 : 1;
    const int w = image.getWidth() / d, h = image.getHeight() / d;
    // Along the slider's axis the image starts one thumb radius before the position. Across the
    // axis it starts at x or y.
    if (isVerticalStyle (slider.getSliderStyle()))
        g.drawImage (image, x, (int) (sliderPos - (float) r), w, h, 0, 0, image.getWidth(),
                     image.getHeight());
    else
        g.drawImage (image, (int) (sliderPos - (float) r), y, w, h, 0, 0, image.getWidth(),
                     image.getHeight());
}
