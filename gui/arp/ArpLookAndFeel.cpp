/*
 * Supplies the arpeggiator page's number and label fonts by scaling one stored font, and sets the
 * label, text editor and slider text-box colours once at construction. A label inside a slider
 * takes the number font, so text boxes match their sliders. Other labels are also capped at their
 * own height.
 */
#include "gui/arp/ArpLookAndFeel.h"

#include "gui/widgets/EmbeddedFonts.h"

namespace
{
juce::Font withHeight (const juce::Font& font, float height)
{
    // The height is clamped to 0.1 .. 10000, so a zero or negative scale never reaches the font.
    return font.withHeight (juce::jlimit (0.1f, 10000.0f, height));
}
} // namespace

ArpLookAndFeel::ArpLookAndFeel()
{
    {
        const juce::SharedResourcePointer<EmbeddedFonts> fonts;
        font = fonts->futureFont.withHeight (14.0f);
    }
    const auto whitesmoke = juce::Colours::whitesmoke;
    setColour (juce::Label::textColourId, whitesmoke);
    setColour (juce::Label::backgroundWhenEditingColourId, juce::Colour (0xff283d54));
    setColour (juce::Label::textWhenEditingColourId, whitesmoke);
    setColour (juce::Label::outlineWhenEditingColourId, whitesmoke);
    setColour (juce::TextEditor::highlightedTextColourId, whitesmoke);
    setColour (juce::Slider::textBoxHighlightColourId, juce::Colour (0xff657484));
    setColour (juce::Slider::textBoxTextColourId, whitesmoke);
}

ArpLookAndFeel::~ArpLookAndFeel() = default;

juce::Font ArpLookAndFeel::getNumberFont (juce::Component&)
{
    return withHeight (font, font.getHeight() * scale);
}

juce::Font ArpLookAndFeel::getLabelFont (juce::Label& label)
{
    if (auto* slider = label.findParentComponentOfClass<juce::Slider>())
        return getNumberFont (*slider);
    // For example, a font of height 14 on a 10-pixel label at scale 1.5 gives height 15.
    return withHeight (font, juce::jmin (font.getHeight(), (float) label.getHeight()) * scale);
}
