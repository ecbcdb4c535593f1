/*
 * Builds a value box from a slider with a text box above it, flanked by two arrow buttons. Each
 * arrow steps the slider by its interval. Arrows and text take the band colour from setColours,
 * and each arrow button gets vector images built from one rotated triangle.
 */
#include "gui/panels/EqNumberBox.h"

namespace
{
constexpr float arrowWidthShare = 0.17f, sliderTopShare = 0.1f;
const juce::Colour disabledArrow{0xff3c3c3c};

/** A triangle pointing up about the unit square's centre, turned to point left, or right. */
juce::Path arrowShape (bool pointsRight)
{
    juce::Path p;
    // A triangle around the unit square, turned about its centre (0.5, 0.5) by a sixth of pi, plus
    // pi for the right arrow.
    p.addTriangle (0.5f, -0.5f, 1.366f, 1.0f, -0.366f, 1.0f);
    const float turn =
        juce::MathConstants<float>::pi / 6.0f + (pointsRight ? juce::MathConstants<float>::pi : 0.0f);
    p.applyTransform (juce::AffineTransform::rotation (turn, 0.5f, 0.5f));
    return p;
}

std::unique_ptr<juce::Drawable> filled (const juce::Path& shape, juce::Colour colour)
{
    auto d = std::make_unique<juce::DrawablePath>();
    d->setPath (shape);
    d->setFill (colour);
    // A transparent zero-width stroke leaves only the fill visible.
    d->setStrokeFill (juce::Colours::transparentBlack);
    d->setStrokeType (juce::PathStrokeType (0.0f));
    return d;
}
} // namespace

EqNumberBox::EqNumberBox()
{
    slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    // Keeps the slider's text-box size, places the box above the slider and leaves it editable.
    slider.setTextBoxStyle (juce::Slider::TextBoxAbove, false, slider.getTextBoxWidth(),
                            slider.getTextBoxHeight());
    addAndMakeVisible (slider);
    addAndMakeVisible (leftArrow);
    addAndMakeVisible (rightArrow);
    setColours (juce::Colours::whitesmoke);
    leftArrow.addListener (this);
    rightArrow.addListener (this);
}

EqNumberBox::~EqNumberBox() = default;

void EqNumberBox::resized()
{
    const int w = getWidth(), h = getHeight();
    // The arrow width is 17% of the width but never more than the height: at 100 by 30 the arrows
    // are 17 by 30 and the slider sits at (17, 3), 66 by 27.
    const int a = juce::jmin (h, juce::roundToInt (arrowWidthShare * (float) w));
    slider.setBounds (a, juce::roundToInt (sliderTopShare * (float) h), w - 2 * a,
                      juce::roundToInt ((1.0f - sliderTopShare) * (float) h));
    leftArrow.setBounds (0, 0, a, h);
    rightArrow.setBounds (w - a, 0, a, h);
}

void EqNumberBox::buttonClicked (juce::Button* button)
{
    // Synchronous, so the listener writes the value before the panel's timer can show the old
    // one again; at a range end the slider keeps its value and reports nothing.
    const double step = slider.getInterval();
    // With an interval of 0.1 and a value of 1.0, the right arrow gives 1.1 and the left 0.9.
    slider.setValue (slider.getValue() + (button == &rightArrow ? step : -step), juce::sendNotificationSync);
}

void EqNumberBox::setColours (juce::Colour colour)
{
    slider.setColour (juce::Slider::textBoxTextColourId, colour.withAlpha ((juce::uint8) 0xe6));
    slider.setColour (juce::Slider::textBoxHighlightColourId, colour);
    for (auto* button : {&leftArrow, &rightArrow})
    {
        const auto shape = arrowShape (button == &rightArrow);
        // The normal state is half-transparent; hover and press use the full colour, and disabled
        // uses a fixed colour not tied to the band.
        const auto normal = filled (shape, colour.withAlpha ((juce::uint8) 0x80));
        const auto lit = filled (shape, colour);
        const auto disabled = filled (shape, disabledArrow);
        // DrawableButton keeps its own copies of these drawables, so the local ones can be
        // released when this returns.
        button->setImages (normal.get(), lit.get(), lit.get(), disabled.get());
    }
}
