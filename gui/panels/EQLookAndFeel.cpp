/*
 * Builds the equaliser look from the shared embedded number font and whitesmoke colours on the
 * editing background. getLabelFont gives any label inside a slider the slider's number font. Any
 * other label gets the number font at its own height, or the label's height when that is less,
 * times numberFontScale and clamped to at least 0.1.
 */
#include "gui/panels/EQLookAndFeel.h"

#include "gui/widgets/EmbeddedFonts.h"

namespace
{
const juce::Colour editingBackground{0xff283d54};
} // namespace

EQLookAndFeel::EQLookAndFeel()
{
    {
        // The shared fonts are held only inside this block, long enough to copy the font out.
        const juce::SharedResourcePointer<EmbeddedFonts> fonts;
        numberFont = fonts->futureFont;
    }
    const auto whitesmoke = juce::Colours::whitesmoke;
    setColour (juce::Label::textColourId, whitesmoke);
    setColour (juce::Label::backgroundWhenEditingColourId, editingBackground);
    setColour (juce::Label::textWhenEditingColourId, whitesmoke);
    setColour (juce::Label::outlineWhenEditingColourId, whitesmoke);
    setColour (contourColourId, whitesmoke);
    setColour (fillColourId, whitesmoke.withAlpha ((juce::uint8) 0x33));
    setColour (centreLineColourId, juce::Colours::white.withAlpha ((juce::uint8) 0x4c));
    setColour (gridColourId, juce::Colours::white.withAlpha ((juce::uint8) 0x1a));
    setColour (labelColourId, whitesmoke);
}

EQLookAndFeel::~EQLookAndFeel() = default;

juce::Font EQLookAndFeel::getLabelFont (juce::Label& label)
{
    // Any slider ancestor counts, not only the direct parent, so a slider's text-box label is
    // found however deeply it is nested.
    for (auto* c = label.getParentComponent(); c != nullptr; c = c->getParentComponent())
        if (auto* slider = dynamic_cast<juce::Slider*> (c))
            return getNumberFont (*slider);
    // E.g. a 14-pixel font in a 10-pixel label gives 10 times numberFontScale.
    const float height = numberFontScale * juce::jmin (numberFont.getHeight(), (float) label.getHeight());
    return numberFont.withHeight (juce::jlimit (0.1f, 10000.0f, height));
}
