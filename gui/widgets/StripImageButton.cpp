/*
 * Works out one frame's size from a film strip and paints the frame that matches the button's
 * state. setImage stores the strip, derives frameWidth and frameHeight from the layout flags, sets
 * opacity and repaints. paintButton then picks a source rectangle from those sizes: the on frame
 * while held down or toggled on, and the over variant while hovered if the strip has one.
 */
#include "gui/widgets/StripImageButton.h"

StripImageButton::StripImageButton (const juce::String& buttonName) : juce::Button (buttonName)
{
    setImage ({}, false);
}

StripImageButton::~StripImageButton() = default;

// Frame sizes come from framesStacked and hasOverFrames as they are at this call, so those flags
// must be set before the image.
void StripImageButton::setImage (const juce::Image& image, bool highResolution)
{
    if (image == stripImage && highResolution == isHighResolution)
        return;

    stripImage = image;
    isHighResolution = highResolution;

    const int w = image.isValid() ? image.getWidth() : 0;
    const int h = image.isValid() ? image.getHeight() : 0;
    if (framesStacked)
    {
        // Example: a stacked 200 x 100 strip with over frames gives 100 x 50 frames, with the over
        // variants in the right-hand column.
        frameWidth = hasOverFrames ? w / 2 : w;
        frameHeight = h / 2;
    }
    else
    {
        frameWidth = w / 2;
        frameHeight = hasOverFrames ? h / 2 : h;
    }

    // Opacity follows the current image: an alpha image after an RGB one is see-through again.
    setOpaque (image.isValid() && image.getFormat() == juce::Image::RGB);
    repaint();
}

void StripImageButton::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    if (!stripImage.isValid())
        return;

    juce::Rectangle<int> dest (0, 0, getWidth(), getHeight());
    if (!fillsBounds)
    {
        // Without fillsBounds the frame keeps its own size, halved for a double-resolution strip,
        // and is centred in the button.
        const int dw = isHighResolution ? frameWidth / 2 : frameWidth;
        const int dh = isHighResolution ? frameHeight / 2 : frameHeight;
        dest = {(getWidth() - dw) / 2, (getHeight() - dh) / 2, dw, dh};
    }

    int ox = 0, oy = 0;
    if (isMouseOver && hasOverFrames)
    {
        if (framesStacked)
            ox = frameWidth;
        else
            oy = frameHeight;
    }

    // With tintsFrame the strip's alpha channel is filled with tintColour instead of drawing its
    // own pixels.
    if (tintsFrame)
        g.setColour (tintColour);

    juce::Rectangle<int> source (ox, oy, frameWidth, frameHeight);
    if (isButtonDown || getToggleState())
        source = framesStacked ? juce::Rectangle<int> (ox, frameHeight, frameWidth, frameHeight)
                               : juce::Rectangle<int> (frameWidth, oy, frameWidth, frameHeight);

    g.drawImage (stripImage, dest.getX(), dest.getY(), dest.getWidth(), dest.getHeight(), source.getX(),
                 source.getY(), source.getWidth(), source.getHeight(), tintsFrame);

    if (!isEnabled())
    {
        // The veil darkens the on frame's opaque pixels, whatever the state.
        g.setColour (juce::Colours::black.withAlpha (0.4f));
        g.drawImage (stripImage, dest.getX(), dest.getY(), dest.getWidth(), dest.getHeight(), ox, frameHeight,
                     frameWidth, frameHeight, true);
    }
}
