/*
 * The panel keeps one buffered child that paints the image scaled to fill it. setImage stores the
 * image with its flag and scale, then sets the panel's size. The resize that follows fits the
 * child to the panel and sends it behind the controls.
 */
#include "gui/skin/ImageBasedComponent.h"

#include "gui/skin/SkinValueText.h"

ImageBasedComponent::InternalComponent::InternalComponent() = default;
ImageBasedComponent::InternalComponent::~InternalComponent() = default;

void ImageBasedComponent::InternalComponent::paint (juce::Graphics& g)
{
    if (!image.isValid())
        return;

    // Stretched over the whole child: a layout may give the panel other proportions than the image.
    const auto transform = juce::AffineTransform::scale ((float) getWidth() / (float) image.getWidth(),
                                                         (float) getHeight() / (float) image.getHeight());
    g.drawImageTransformed (image, transform, false);
}

ImageBasedComponent::ImageBasedComponent (const juce::String& name) : juce::Component (name)
{
    // Scaled this way, the picture never draws outside the child's bounds, so its painting can
    // skip clipping.
    internalComponent.setPaintingIsUnclipped (true);
    internalComponent.setBufferedToImage (true);
    internalComponent.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (internalComponent);
}

ImageBasedComponent::~ImageBasedComponent() = default;

void ImageBasedComponent::setImage (const juce::Image& image, bool highResolution, float scale)
{
    // With the same image only the flag or scale can differ, so the picture is kept and just the
    // size below is worked out again.
    if (image == internalComponent.image)
    {
        if (highResolution == isHighResolution && scale == uiScale)
            return;
        isHighResolution = highResolution;
        uiScale = scale;
    }
    else
    {
        isHighResolution = highResolution;
        uiScale = scale;
        internalComponent.image = image;
        // An RGB image has no alpha and covers every pixel, so nothing behind the child needs
        // painting.
        internalComponent.setOpaque (image.isValid() && image.getFormat() == juce::Image::RGB);
        internalComponent.repaint();
    }

    // For example, an "@2" image of 200 x 100 at a valid scale of 1.5 gives a factor of 0.75, so
    // the panel becomes 150 x 75.
    const auto factor = SkinValueText::validScale (uiScale) * (isHighResolution ? 0.5f : 1.0f);
    // A null image collapses the panel to 0 x 0 at its current position.
    const auto width = image.isValid() ? juce::roundToInt (factor * (float) image.getWidth()) : 0;
    const auto height = image.isValid() ? juce::roundToInt (factor * (float) image.getHeight()) : 0;
    setBounds (getX(), getY(), width, height);
}

void ImageBasedComponent::resized()
{
    internalComponent.setBounds (getLocalBounds());
    // The child stays behind any control added later, whatever the order of adding.
    internalComponent.toBack();
}
