/*
 * Tests widgets that draw frames cut from a vertical image strip, and VireloLookAndFeel's choice
 * of frame and thumb. The strips are filled with solid colours and a transparent corner, so one
 * sampled pixel shows which frame was drawn and whether alpha survived. The cases cover toggle and
 * press states and the disabled veil, opacity that follows the image, half-size drawing of
 * high-resolution frames, rotary frame and column selection, and the thumb radius and placement
 * for strip and plain sliders.
 */
#include "gui/widgets/StripImageButton.h"
#include "gui/widgets/StripImageSlider.h"
#include "gui/widgets/StripImageToggle.h"
#include "gui/widgets/VireloLookAndFeel.h"
#include "support/ComponentSnapshot.h"

#include <gtest/gtest.h>

namespace
{
/** A 40 x 80 strip: off frame red over on frame green, with a transparent corner in each. */
juce::Image offOnStrip()
{
    // The transparent corners let tests check at (1, 1) that drawing keeps the frame's alpha.
    juce::Image strip (juce::Image::ARGB, 40, 80, true);
    juce::Graphics g (strip);
    g.setColour (juce::Colours::red);
    g.fillRect (0, 0, 40, 40);
    g.setColour (juce::Colours::lime);
    g.fillRect (0, 40, 40, 40);
    strip.clear ({0, 0, 5, 5});
    strip.clear ({0, 40, 5, 5});
    return strip;
}

juce::Colour centre (const juce::Image& image)
{
    // (20, 20) is the middle of a 40 × 40 frame.
    return image.getPixelAt (20, 20);
}
} // namespace

TEST (StripImageButton, FramesFollowStatePressAndEnablement)
{
    StripImageToggle toggle;
    toggle.setBounds (0, 0, 40, 40);
    // A 40 × 80 strip split into two stacked frames of 40 × 40.
    toggle.setImage (offOnStrip(), false);
    EXPECT_EQ (toggle.frameWidth, 40);
    EXPECT_EQ (toggle.frameHeight, 40);

    // Enablement is set on the parent, so the toggle becomes disabled only through its parent.
    juce::Component parent;
    parent.setBounds (0, 0, 40, 40);
    parent.addAndMakeVisible (toggle);

    // clang-format off
    struct Case { bool on; bool down; bool enabled; juce::uint32 expected; const char* name; };
    // Black at 0x66 alpha leaves red at 0xFF × (1 − 0x66 / 0xFF) = 0x99. A pressed off toggle
    // already shows the on frame.
    const Case cases[] = {
        {false, false, true,  0xffff0000, "off"},
        {true,  false, true,  0xff00ff00, "on"},
        {false, true,  true,  0xff00ff00, "pressed off toggle"},
        // the veil: black at 0x66 over the on frame's opaque pixels, on top of the off frame
        {false, false, false, 0xff990000, "disabled off"},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        toggle.setToggleState (c.on, juce::dontSendNotification);
        parent.setEnabled (c.enabled);
        juce::Image image (juce::Image::ARGB, 40, 40, true);
        juce::Graphics g (image);
        toggle.paintButton (g, false, c.down);
        EXPECT_EQ (centre (image).getARGB(), c.expected) << c.name;
        // The frame's transparent corner stays clear in every state.
        EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 0) << c.name;
        ComponentSnapshot::save (image, juce::String ("StripImageButton ") + c.name);
    }
}

TEST (StripImageButton, OpacityFollowsTheCurrentImage)
{
    StripImageButton button ("menuButton");
    juce::Image rgb (juce::Image::RGB, 10, 20, true);
    button.setImage (rgb, false);
    // An RGB image makes the button opaque, and an ARGB strip makes it non-opaque. An empty image
    // resets the frame size to zero.
    EXPECT_TRUE (button.isOpaque());
    button.setImage (offOnStrip(), false);
    EXPECT_FALSE (button.isOpaque());
    button.setImage ({}, false);
    EXPECT_EQ (button.frameWidth, 0);
    EXPECT_EQ (button.frameHeight, 0);
}

TEST (StripImageButton, CentredHighResolutionFrameIsDrawnAtHalfSize)
{
    StripImageButton button ("arrow");
    // fillsBounds false keeps the frame at its own size. The second setImage argument marks the
    // strip as high resolution, so each 40 × 40 frame is drawn at 20 × 20.
    button.fillsBounds = false;
    button.setBounds (0, 0, 40, 40);
    button.setImage (offOnStrip(), true);
    juce::Image image (juce::Image::ARGB, 40, 40, true);
    juce::Graphics g (image);
    button.paintButton (g, false, false);
    EXPECT_EQ (image.getPixelAt (20, 20).getARGB(), 0xffff0000);
    EXPECT_EQ (image.getPixelAt (5, 5).getAlpha(), 0); // a 20 x 20 frame centred at (10, 10)
}

TEST (VireloLookAndFeel, RotaryStripFrameAndDisabledColumn)
{
    StripImageSlider slider;
    slider.setImage (juce::Image (juce::Image::ARGB, 64, 64 * 65, true), false, 1.0f, false);
    // 65 frames of 64, so 0.5 × 64 steps gives frame 32 at y 32 × 64 = 2048.
    EXPECT_EQ (VireloLookAndFeel::getRotaryFrame (slider, 0.5f), juce::Rectangle<int> (0, 2048, 64, 64));

    // The last argument splits the 64-wide strip into two 32-wide columns, with disabled frames in
    // the right-hand one at x 32.
    slider.setImage (juce::Image (juce::Image::ARGB, 64, 32 * 65, true), false, 1.0f, true);
    EXPECT_EQ (VireloLookAndFeel::getRotaryFrame (slider, 0.0f).getX(), 0);
    slider.getProperties().set ("drawAsDisabled", true);
    EXPECT_EQ (VireloLookAndFeel::getRotaryFrame (slider, 0.0f).getX(), 32);
    slider.getProperties().remove ("drawAsDisabled");
    slider.setEnabled (false);
    // Disabling the slider picks the same column as the property does. Position 1.0 gives frame 64
    // at y 64 × 32.
    EXPECT_EQ (VireloLookAndFeel::getRotaryFrame (slider, 1.0f), juce::Rectangle<int> (32, 64 * 32, 32, 32));

    StripImageSlider empty;
    // A slider with no image gets an empty rectangle.
    EXPECT_TRUE (VireloLookAndFeel::getRotaryFrame (empty, 0.5f).isEmpty());
}

TEST (VireloLookAndFeel, ThumbRadiusOfStripAndPlainSliders)
{
    VireloLookAndFeel look;
    StripImageSlider vertical (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
    vertical.setImage (juce::Image (juce::Image::ARGB, 20, 30, true), true, 1.0f, false);
    StripImageSlider horizontal (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    horizontal.setImage (juce::Image (juce::Image::ARGB, 20, 30, true), true, 1.0f, false);
    juce::Slider plain (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    plain.setSize (40, 20);
    StripImageSlider none (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);

    // Both radii equal half the thumb's drawn size along the slider's direction. The @2 image 20 ×
    // 30 is drawn 10 × 15, giving 15 / 2 = 7 for the vertical slider and 10 / 2 = 5 for the
    // horizontal one.
    EXPECT_EQ (look.getSliderThumbRadius (vertical), 7);
    EXPECT_EQ (look.getSliderThumbRadius (horizontal), 5);
    EXPECT_EQ (look.getSliderThumbRadius (plain), 9);
    // A strip slider with no image has a radius of 0.
    EXPECT_EQ (look.getSliderThumbRadius (none), 0);

    // The "@2" thumb 20 x 30 is drawn 10 x 15 with its top at the slider position less the radius.
    juce::Image red (juce::Image::ARGB, 20, 30, true);
    red.clear (red.getBounds(), juce::Colours::red);
    vertical.setImage (red, true, 1.0f, false);
    juce::Image image (juce::Image::ARGB, 40, 100, true);
    {
        juce::Graphics g (image);
        look.drawLinearSliderThumb (g, 4, 0, 30, 100, 50.0f, 0.0f, 100.0f, juce::Slider::LinearVertical,
                                    vertical);
    }
    // clang-format off
    struct Case { int x, y; bool lit; };
    // The lit cases sit on the edges of the drawn 10 × 15 thumb, at rows 43 and 57 and columns 5
    // and 13. The unlit cases lie one pixel outside.
    const Case cases[] = { {5, 43, true}, {13, 57, true}, {14, 50, false}, {5, 42, false}, {5, 58, false}, {3, 50, false} };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ (image.getPixelAt (c.x, c.y).getAlpha() == 0xff, c.lit) << c.x << "," << c.y;
}
