#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The skin's push button, drawn from one film strip: an off and an on frame (stacked, off on
    top, or side by side), optionally with a mouse-over variant of each. Built without an image;
    the skin loader gives it one by component name on every skin load. Message thread. */
class StripImageButton : public juce::Button
{
public:
    explicit StripImageButton (const juce::String& componentName);
    ~StripImageButton() override;

    /** Takes the strip (shared pixel data) and whether it is a double-resolution "@2" image; the
        same image with the same flag changes nothing. The button is opaque exactly while its
        image has no alpha channel. */
    void setImage (const juce::Image& image, bool highResolution);

    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

    juce::Image stripImage;
    bool framesStacked = true;
    bool hasOverFrames = false;
    bool fillsBounds = true;
    bool tintsFrame = false;
    juce::Colour tintColour;
    int frameWidth = 0;
    int frameHeight = 0;
    bool isHighResolution = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StripImageButton)
};
