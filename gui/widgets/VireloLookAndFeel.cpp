/*
 * Supplies the system's slider, meter and multi-slider drawing. Strip sliders take their look from
 * the StripImageSlider fields: getRotaryFrame maps a rotary position to one square of the strip,
 * and getSliderThumbRadius and drawLinearSliderThumb size and place a linear thumb from the image.
 * Any other slider, and a rotary strip without an image, falls back to the V3 drawing. Meters draw
 * segmented when wide and as a solid column when tall.
 */
#include "gui/widgets/VireloLookAndFeel.h"

#include "gui/widgets/StripImageSlider.h"

#include <cmath>

VireloLookAndFeel::VireloLookAndFeel()
{
    // Default colours for the meter and multi-slider backgrounds and the meter fill; a derived
    // look can set others.
    setColour (MultiSliderComponent::backgroundColourId, juce::Colour (0x00000000));
    setColour (PeakMeterComponent::backgroundColourId, juce::Colour (0x00000000));
    setColour (PeakMeterComponent::meterColourId, juce::Colour (0xff3e7180));
}

bool VireloLookAndFeel::isVerticalStyle (juce::Slider::SliderStyle style)
{
    // Every other style, rotary included, counts as horizontal.
    return style == juce::Slider::LinearVertical || style == juce::Slider::LinearBarVertical ||
           style == juce::Slider::TwoValueVertical || style == juce::Slider::ThreeValueVertical;
}

juce::Rectangle<int> VireloLookAndFeel::getRotaryFrame (juce::Slider& slider, float position)
{
    auto* strip = dynamic_cast<StripImageSlider*> (&slider);
    if (strip == nullptr || !strip->stripImage.isValid())
        return {};

    const auto& image = strip->stripImage;
    // With disabled frames the right half of the image is the disabled column.
    const int frameWidth = strip->hasDisabledFrames ? image.getWidth() / 2 : image.getWidth();
    // A side of at least 1 keeps the frame count's division defined for an image under two pixels
    // wide.
    const int side = juce::jmax (frameWidth, 1);
    const bool disabledLook =
        strip->hasDisabledFrames && (!slider.isEnabled() || (bool) slider.getProperties()["drawAsDisabled"]);
    const int column = disabledLook ? side : 0;
    const int frames = image.getHeight() / side;
    // A non-finite position shows the first frame.
    const float p = std::isfinite (position) ? juce::jlimit (0.0f, 1.0f, position) : 0.0f;
    // Example: a 48-wide strip 3120 high holds 65 frames; position 0.5 selects frame 32 at y 1536.
    const int index = juce::roundToInt ((float) (frames - 1) * p);
    return {column, index * side, side, side};
}

void VireloLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                          float position, float startAngle, float endAngle,
                                          juce::Slider& slider)
{
    const auto frame = getRotaryFrame (slider, position);
    if (frame.isEmpty())
    {
        juce::LookAndFeel_V3::drawRotarySlider (g, x, y, width, height, position, startAngle, endAngle,
                                                slider);
        return;
    }
    // A non-empty frame only comes from a StripImageSlider with an image, so this cast matches the
    // object.
    const auto& image = static_cast<StripImageSlider&> (slider).stripImage;
    // The frame is stretched over the given width and height, drawn from the graphics origin.
    g.drawImage (image, 0, 0, width, height, frame.getX(), frame.getY(), frame.getWidth(), frame.getHeight());
}

void VireloLookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height,
                                               float sliderPos, float minSliderPos, float maxSliderPos,
                                               juce::Slider::SliderStyle style, juce::Slider& slider)
{
    const int r = getSliderThumbRadius (slider);
    auto* strip = dynamic_cast<StripImageSlider*> (&slider);
    if (strip == nullptr)
    {
        juce::LookAndFeel_V3::drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos,
                                                     maxSliderPos, style, slider);
        return;
    }
    const auto& image = strip->stripImage;
    if (!image.isValid())
        return;

    const int d = strip->isHighResolution ? 2 : 1;
    const int w = juce::roundToInt ((float) image.getWidth() * strip->uiScale) / d;
    // Example: a 40 x 20 double-resolution image at uiScale 1.5 draws 30 x 15.
    const int h = juce::roundToInt ((float) image.getHeight() * strip->uiScale) / d;
    // The thumb's top or left edge sits r before sliderPos, which centres it when uiScale is 1.
    if (isVerticalStyle (slider.getSliderStyle()))
        g.drawImage (image, x, (int) (sliderPos - (float) r), w, h, 0, 0, image.getWidth(),
                     image.getHeight());
    else
        g.drawImage (image, (int) (sliderPos - (float) r), y, w, h, 0, 0, image.getWidth(),
                     image.getHeight());
}

int VireloLookAndFeel::getSliderThumbRadius (juce::Slider& slider)
{
    if (auto* strip = dynamic_cast<StripImageSlider*> (&slider))
    {
        const auto& image = strip->stripImage;
        if (!image.isValid())
            return 0;
        const int length = isVerticalStyle (slider.getSliderStyle()) ? image.getHeight() : image.getWidth();
        // Half the image's length along the track, a quarter for double resolution: a 40-pixel @2
        // image gives 10.
        return strip->isHighResolution ? length / 4 : length / 2;
    }
    // Other sliders get at most 9, less when the slider is narrower or shorter than 14 pixels.
    return juce::jmin (7, slider.getWidth() / 2, slider.getHeight() / 2) + 2;
}

void VireloLookAndFeel::drawMultiSliderBackground (juce::Graphics& g)
{
    g.fillAll (isColourSpecified (MultiSliderComponent::backgroundColourId)
                   ? findColour (MultiSliderComponent::backgroundColourId)
                   : juce::Colours::black);
}

void VireloLookAndFeel::drawPeakMeter (juce::Graphics& g, PeakMeterComponent& meter, float, float levelDb)
{
    const int w = meter.getWidth(), h = meter.getHeight();
    const float floor = meter.minimumDb;
    // The meter spans from minimumDb to +10 dB: with a floor of -60, a level of -10 dB gives 50 /
    // 70, about 0.71.
    const float p = juce::jmax (levelDb - floor, 0.0f) / (10.0f - floor);
    const auto c = meter.findColour (PeakMeterComponent::meterColourId, false);

    if (w >= h)
    {
        // Segmented: lit one-pixel bars every other column, then dim ones to the end.
        const int n = juce::roundToInt (p * (float) ((w - 1) / 2 + 1));
        g.setColour (c);
        int x = 0;
        for (; x <= 2 * n - 2 && x < w; x += 2)
            g.fillRect (x, 0, 1, h);
        // The dim bars keep the meter colour's alpha and halve each of its channels.
        g.setColour (juce::Colour ((juce::uint8) (c.getRed() / 2), (juce::uint8) (c.getGreen() / 2),
                                   (juce::uint8) (c.getBlue() / 2), c.getAlpha()));
        for (x = 2 * n; x < w; x += 2)
            g.fillRect (x, 0, 1, h);
    }
    else
    {
        // Tall meters fill from the bottom: h = 100 and p about 0.71 fill rows 29 to 99.
        const int y = juce::roundToInt ((1.0f - p) * (float) h);
        g.setColour (c);
        g.fillRect (0, y, w, h - y);
    }
}
