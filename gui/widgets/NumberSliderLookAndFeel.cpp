/*
 * Draws number sliders as bare text. The layout gives the text box the whole slider, and that box
 * is a SliderLabelComp that hands mouse gestures to the enclosing slider. drawLabel paints the
 * slider's current value itself, in a colour chosen by the enabled, press and hover state.
 * PortaNumberSliderLookAndFeel changes only where the font comes from.
 */
#include "gui/widgets/NumberSliderLookAndFeel.h"

#include <cmath>

namespace
{
juce::Slider* sliderAbove (const juce::Component& c)
{
    return c.findParentComponentOfClass<juce::Slider>();
}

juce::Colour colourFromProperty (juce::Slider& slider, const juce::Identifier& property, int defaultId)
{
    // The property holds a colour ID, not a colour. Without the property the default ID is looked
    // up, e.g. Slider::textBoxTextColourId.
    const juce::var id = slider.getProperties().getWithDefault (property, defaultId);
    return slider.findColour ((int) id, false);
}
} // namespace

NumberSliderLookAndFeel::~NumberSliderLookAndFeel() = default;

juce::Font NumberSliderLookAndFeel::getNumberFont (juce::Component& slider)
{
    // Example: a 20-pixel-high slider gets an 18-point font. The limit keeps a zero-height slider
    // from asking for a zero-size font.
    return juce::Font (juce::jlimit (0.1f, 10000.0f, 0.9f * (float) slider.getHeight()), juce::Font::plain);
}

juce::Slider::SliderLayout NumberSliderLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    juce::Slider::SliderLayout layout;
    // Both areas cover the whole slider, so the text box lies over everything and there is no
    // separate track area.
    layout.sliderBounds = slider.getLocalBounds();
    layout.textBoxBounds = slider.getLocalBounds();
    return layout;
}

juce::Label* NumberSliderLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    // The slider takes the returned label as its text box. Its background stays transparent, so
    // only what drawLabel paints shows; the editor colours apply when the label is opened for
    // typing.
    auto* label = new SliderLabelComp();
    label->setJustificationType (juce::Justification::centred);
    label->setKeyboardType (juce::TextInputTarget::decimalKeyboard);
    label->setColour (juce::Label::textColourId,
                      slider.findColour (juce::Slider::textBoxTextColourId, false));
    label->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    label->setColour (juce::Label::outlineColourId,
                      slider.findColour (juce::Slider::textBoxOutlineColourId, false));
    label->setColour (juce::TextEditor::textColourId,
                      slider.findColour (juce::Slider::textBoxTextColourId, false));
    label->setColour (juce::TextEditor::backgroundColourId,
                      slider.findColour (juce::Slider::textBoxBackgroundColourId, false));
    label->setColour (juce::TextEditor::highlightColourId,
                      slider.findColour (juce::Slider::textBoxHighlightColourId, false));
    // The label takes clicks so that its overrides below can pass them on to the slider.
    label->setInterceptsMouseClicks (true, false);
    return label;
}

juce::Rectangle<int> NumberSliderLookAndFeel::getHorizontalTextArea (int width, int height, float textWidth)
{
    // Example: width 100 and text 40.3 wide; ceil gives 41, so x = round(59 * 0.5) = 30. The
    // rectangle keeps the full width from there, and left justification puts the text at x.
    const int t = (int) std::ceil (textWidth);
    return {juce::roundToInt ((float) (width - t) * 0.5f), 0, width, height};
}

void NumberSliderLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    auto* slider = sliderAbove (label);
    // A label that sits in no slider is drawn the ordinary way.
    if (slider == nullptr)
    {
        juce::LookAndFeel_V2::drawLabel (g, label);
        return;
    }

    juce::Colour colour;
    // A disabled slider takes the dark grey whatever the mouse does. Otherwise a press or hover
    // picks the highlight colour property.
    if (!slider->isEnabled())
        colour = juce::Colours::darkgrey.darker (0.4f);
    else if (slider->isMouseButtonDown (false) || slider->isMouseOver (false))
        colour =
            colourFromProperty (*slider, "textHighlightColourId", juce::Slider::textBoxHighlightColourId);
    else
        colour = colourFromProperty (*slider, "textColourId", juce::Slider::textBoxTextColourId);

    g.setColour (colour);
    const auto font = getNumberFont (*slider);
    g.setFont (font);
    label.setFont (font);

    // The text comes from the slider's value, not from the label's own text, so a getTextFromValue
    // override such as a parameter's text shows here.
    const auto text = slider->getTextFromValue (slider->getValue());
    const int w = slider->getWidth(), h = slider->getHeight();
    const float textWidth = font.getStringWidthFloat (text);

    // A slider taller than wide draws its text turned a quarter turn anticlockwise, reading bottom
    // to top and centred along the height. Example: h 100 and text 40.3 wide give offset 30, so
    // the text runs from y = 70 up to about y = 29.
    if (h > w)
    {
        const int t = (int) std::ceil (textWidth);
        const int offset = juce::roundToInt ((float) (h - t) * 0.5f);
        g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi)
                            .translated (0.0f, (float) (h - offset)));
        g.drawText (text, 0, 0, h, w, juce::Justification::topLeft, false);
    }
    else
    {
        g.drawText (text, getHorizontalTextArea (w, h, textWidth), juce::Justification::left, false);
    }
}

//==============================================================================
NumberSliderLookAndFeel::SliderLabelComp::SliderLabelComp() : juce::Label ({}, {})
{
}

NumberSliderLookAndFeel::SliderLabelComp::~SliderLabelComp() = default;

// The nearest slider ancestor is looked up on every call, so the label follows whichever slider
// holds it and does nothing when it has none.
juce::Slider* NumberSliderLookAndFeel::SliderLabelComp::findSlider() const
{
    return sliderAbove (*this);
}

void NumberSliderLookAndFeel::SliderLabelComp::mouseEnter (const juce::MouseEvent&)
{
    // Repaints so that drawLabel can switch between the plain and highlight colours.
    repaint();
}

void NumberSliderLookAndFeel::SliderLabelComp::mouseExit (const juce::MouseEvent&)
{
    repaint();
}

void NumberSliderLookAndFeel::SliderLabelComp::mouseDown (const juce::MouseEvent& e)
{
    // The event is passed on unchanged. Its positions stay valid because the layout gives the
    // label the slider's whole area at the same origin.
    if (auto* s = findSlider())
        s->mouseDown (e);
    repaint();
}

void NumberSliderLookAndFeel::SliderLabelComp::mouseDrag (const juce::MouseEvent& e)
{
    if (auto* s = findSlider())
        s->mouseDrag (e);
}

void NumberSliderLookAndFeel::SliderLabelComp::mouseUp (const juce::MouseEvent& e)
{
    // Label handles the release first, then the slider ends its drag.
    juce::Label::mouseUp (e);
    if (auto* s = findSlider())
        s->mouseUp (e);
    repaint();
}

void NumberSliderLookAndFeel::SliderLabelComp::mouseDoubleClick (const juce::MouseEvent& e)
{
    // The slider also gets the double-click, which can reset it to its double-click return value.
    juce::Label::mouseDoubleClick (e);
    if (auto* s = findSlider())
        s->mouseDoubleClick (e);
}

void NumberSliderLookAndFeel::SliderLabelComp::mouseWheelMove (const juce::MouseEvent& e,
                                                               const juce::MouseWheelDetails& wheel)
{
    if (auto* s = findSlider())
        s->mouseWheelMove (e, wheel);
}

void NumberSliderLookAndFeel::SliderLabelComp::editorShown (juce::TextEditor* textEditor)
{
    // The editor takes the background from the nearest component up the tree that sets
    // Slider::backgroundColourId (true searches parents). It also takes the label's justification.
    textEditor->setColour (juce::TextEditor::backgroundColourId,
                           findColour (juce::Slider::backgroundColourId, true));
    textEditor->setJustification (getJustificationType());
}

//==============================================================================
juce::Font PortaNumberSliderLookAndFeel::getNumberFont (juce::Component&)
{
    // The skin font's height is scaled by numberFontScale, whatever the slider's size. Example:
    // height 12 at scale 1.5 gives 18.
    return numberFont.withHeight (juce::jlimit (0.1f, 10000.0f, numberFont.getHeight() * numberFontScale));
}
