#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The base of every skin panel: shows one skin image at the UI scale and parents the controls
    that the skin places on it.

    The image is drawn by an inner child that covers the panel, lies behind every other child, lets
    the mouse through and is buffered, so repainting a control above it never redraws the picture.
    An "@2" image is shown at half its pixel size. Message thread only. */
class ImageBasedComponent : public juce::Component
{
public:
    /** The inner child that draws the image stretched over its bounds. */
    class InternalComponent : public juce::Component
    {
    public:
        InternalComponent();
        ~InternalComponent() override;

        void paint (juce::Graphics& g) override;

        juce::Image image;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InternalComponent)
    };

    explicit ImageBasedComponent (const juce::String& name = {});
    ~ImageBasedComponent() override;

    /** Takes the image and sizes the panel to it at the scale (halved for an "@2" image), keeping
        its position. The same image, flag and scale again change nothing. */
    void setImage (const juce::Image& image, bool isHighResolution, float uiScale);

    void resized() override;

    bool isHighResolutionImage() const noexcept { return isHighResolution; }
    float getUiScale() const noexcept { return uiScale; }
    const juce::Image& getImage() const noexcept { return internalComponent.image; }

protected:
    InternalComponent& getInternalComponent() noexcept { return internalComponent; }

private:
    bool isHighResolution = false;
    float uiScale = 1.0f;
    InternalComponent internalComponent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageBasedComponent)
};
