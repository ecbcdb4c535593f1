/*
 * Tests how NumberSliderLookAndFeel chooses a slider's text colour and font height, how
 * PortaNumberSliderLookAndFeel scales its font, and how RyxDefaultLookAndFeel becomes the default
 * look. The colour tests render a panel and look for exact pixel colours. So each colour id gets
 * its own distinct colour, and the pixels show which one the look used.
 */
#include "gui/widgets/NumberSliderLookAndFeel.h"
#include "gui/widgets/RyxDefaultLookAndFeel.h"
#include "support/ComponentSnapshot.h"

#include <gtest/gtest.h>

namespace
{
// An exact ARGB match on any pixel, scanning rows from the top.
bool containsColour (const juce::Image& image, juce::uint32 argb)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getARGB() == argb)
                return true;
    return false;
}
} // namespace

TEST (NumberSliderLook, TextColourByPropertyAndDisabledGrey)
{
    NumberSliderLookAndFeel look;
    juce::Component panel;
    panel.setBounds (0, 0, 60, 30);
    juce::Slider slider (juce::Slider::RotaryVerticalDrag, juce::Slider::TextBoxAbove);
    // Green, red and blue mark three colour ids, so the rendered pixels show which id the look
    // read.
    slider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xff00ff00));
    slider.setColour (juce::Slider::textBoxHighlightColourId, juce::Colour (0xffff0000));
    slider.setColour (juce::Label::textColourId, juce::Colour (0xff0000ff));
    slider.setLookAndFeel (&look);
    slider.setRange (0.0, 100.0, 1.0);
    slider.setValue (88.0);
    panel.addAndMakeVisible (slider);
    slider.setBounds (0, 0, 60, 30);

    auto image = ComponentSnapshot::save (panel, "NumberSlider", juce::Colours::black);
    // With no property set, the text uses textBoxTextColourId.
    EXPECT_TRUE (containsColour (image, 0xff00ff00));

    // The textColourId property names another colour id to use. After setting it the text turns
    // blue and no green is left.
    slider.getProperties().set ("textColourId", juce::Label::textColourId);
    image = ComponentSnapshot::render (panel, juce::Colours::black);
    EXPECT_TRUE (containsColour (image, 0xff0000ff));
    EXPECT_FALSE (containsColour (image, 0xff00ff00));

    // Disabling the parent disables the slider, and the text is drawn in a fixed grey.
    panel.setEnabled (false);
    image = ComponentSnapshot::render (panel, juce::Colours::black);
    EXPECT_TRUE (containsColour (image, 0xff3c3c3c));

    // A 30-high slider gets a 27-high font. A zero-height slider gets 0.1 instead of zero.
    EXPECT_FLOAT_EQ (look.getNumberFont (slider).getHeight(), 27.0f);
    slider.setSize (60, 0);
    EXPECT_FLOAT_EQ (look.getNumberFont (slider).getHeight(), 0.1f);
    slider.setLookAndFeel (nullptr);
}

TEST (NumberSliderLook, PortamentoFontScalesWithTheUi)
{
    PortaNumberSliderLookAndFeel look;
    look.numberFont = juce::Font (12.0f);
    look.numberFontScale = 2.0f;
    juce::Slider slider;
    slider.setSize (5, 5);
    // 12 × 2 = 24, regardless of the 5-pixel slider.
    EXPECT_FLOAT_EQ (look.getNumberFont (slider).getHeight(), 24.0f);
}

TEST (RyxDefaultLookAndFeel, IsTheDefaultWhileHeld)
{
    {
        // Both pointers share one instance, and while it is held it is the default look.
        juce::SharedResourcePointer<RyxDefaultLookAndFeel> first;
        juce::SharedResourcePointer<RyxDefaultLookAndFeel> second;
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), static_cast<juce::LookAndFeel*> (&*first));
        EXPECT_EQ (&*first, &*second);
    }
    // Once the last holder goes out of scope, the default is no longer a RyxLookAndFeel.
    EXPECT_EQ (dynamic_cast<RyxLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
}
