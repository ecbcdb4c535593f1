/*
 * Builds one row of 64 bar sliders bound to properties of one row of the sequencer's modulation
 * tree. The sliders are laid out so that every bar's 16 sliders share the same 16 columns, and
 * only the current bar's sliders are visible. The sliders ignore the mouse: this component's drag
 * handler maps the pointer to a step and value, sets that slider, and shows the bubble with its
 * text. The nested look draws each slider as a translucent block with an outline, in one colour.
 */
#include "gui/arp/ModSliderComponent.h"

#include "arp/ArpSequencer.h"

ModSliderComponent::ModSliderLAF::ModSliderLAF()
{
    setColour (juce::BubbleComponent::backgroundColourId, juce::Colour (0xaa000000));
    setColour (juce::BubbleComponent::outlineColourId, juce::Colour (0x80000000));
    setColour (juce::TooltipWindow::textColourId, juce::Colours::lightgrey);
}

ModSliderComponent::ModSliderLAF::~ModSliderLAF() = default;

void ModSliderComponent::ModSliderLAF::drawLinearSlider (juce::Graphics& g, int x, int, int width, int height,
                                                         float sliderPos, float, float,
                                                         juce::Slider::SliderStyle, juce::Slider&)
{
    // The block grows from the slider area's bottom; a value of 0 still leaves a one-pixel line.
    const int top = (int) juce::jmin ((float) height, sliderPos);
    const juce::Rectangle<int> block (x, top, width, height - top + 1);
    // Without a barColourId colour the blocks are black; both opacities come from the look's
    // transparency fields, not from the colour.
    const auto colour = isColourSpecified (barColourId) ? findColour (barColourId) : juce::Colours::black;
    g.setColour (colour.withAlpha (blockTransparency));
    g.fillRect (block);
    g.setColour (colour.withAlpha (borderTransparency));
    g.drawRect (block.toFloat(), (float) borderThickness);
}

ModSliderComponent::ModSliderComponent (const juce::String& name, ArpSequencer& sequencer, int row)
    : juce::Component (name)
{
    setLookAndFeel (&laf);
    // A row index outside the tree gives an invalid tree, which the binding below checks for.
    auto rowTree = sequencer.modulationDataTree.getChild (row);
    for (int k = 0; k < numSteps; ++k)
    {
        auto* slider = sliders.add (new juce::Slider ("modSlider" + juce::String (k + 1)));
        slider->setSliderStyle (juce::Slider::LinearBarVertical);
        slider->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        slider->setRange (0.0, 1.0, 0.0);
        const juce::Identifier property ("step" + juce::String (k));
        // A missing property reads as 0.
        slider->setValue ((double) rowTree.getProperty (property, 0.0), juce::dontSendNotification);
        // Without a row the binding goes to a lone value: edits move the bar and store nothing.
        if (rowTree.isValid())
            slider->getValueObject().referTo (rowTree.getPropertyAsValue (property, nullptr, false));
        // The sliders take no clicks, so every press and drag reaches this component, which picks
        // the step from the pointer position.
        slider->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (slider);
    }
    bubble = std::make_unique<PopupBubbleComponent> (*this);
    addChildComponent (*bubble);
    // The bubble's font is read once here, from the first slider.
    bubble->font = laf.getSliderPopupFont (*sliders[0]);
    // currentBar is still -1 here, so every slider starts hidden until setCurrentBar picks a bar.
    for (int k = 0; k < numSteps; ++k)
        sliders[k]->setVisible (k / numBarSteps == currentBar);
}

ModSliderComponent::~ModSliderComponent()
{
    setLookAndFeel (nullptr);
}

void ModSliderComponent::setCurrentBar (int bar)
{
    if (bar == currentBar)
        return;
    currentBar = bar;
    // Slider k belongs to bar k / 16, so slider 37 shows for bar 2.
    for (int k = 0; k < numSteps; ++k)
        sliders[k]->setVisible (k / numBarSteps == bar);
}

void ModSliderComponent::resized()
{
    const float p = columnPitch();
    // The width plus one spacing is spread over 16 columns: width 655 with spacing 1 gives
    // 41-pixel columns. Sliders c, c + 16, c + 32 and c + 48 share column c's bounds.
    const int barWidth = juce::jmax (0, juce::roundToInt (p));
    for (int c = 0; c < numBarSteps; ++c)
        for (int k = c; k < numSteps; k += numBarSteps)
            sliders[k]->setBounds (juce::roundToInt (p * (float) c), 0, barWidth, getHeight());
}

juce::String ModSliderComponent::valueText (float value) const
{
    if (displayAsPercent)
        return juce::String (value * 100.0f, 2) + " %";
    // Percent keeps two decimals; otherwise the value is rounded onto 0 .. 127, so 0.5 gives 64.
    return juce::String (juce::roundToInt (value * 127.0f));
}

void ModSliderComponent::mouseDrag (const juce::MouseEvent& e)
{
    // Before the page's first bar choice no step is shown: nothing to edit.
    const int w = getWidth(), h = getHeight();
    // The zero-height check also keeps the value division below from dividing by zero.
    if (!juce::isPositiveAndBelow (currentBar, numSteps / numBarSteps) || h <= 0)
        return;
    // The pointer is clamped into the component, so dragging past an edge writes 0, 1, or the
    // first or last column.
    const float x = juce::jlimit (0.0f, (float) w, e.position.x);
    const float y = juce::jlimit (0.0f, (float) h, e.position.y);
    const float p = columnPitch();
    // At pitch 41, x 100 falls in column 2.
    const int column = juce::jlimit (0, numBarSteps - 1, (int) (x / p));
    const int step = column + numBarSteps * currentBar;
    // The top edge gives 1 and the bottom gives 0: y 30 of 120 gives 0.75.
    const float value = 1.0f - y / (float) h;
    sliders[step]->setValue ((double) value, juce::sendNotificationAsync);

    bubbleText = valueText (value);
    bubble->text = bubbleText;
    const float left = p * (float) column;
    // In the left half the bubble anchors at the column's right edge, otherwise at its left, which
    // keeps it toward the middle.
    const int targetX = (int) (left < (float) juce::roundToInt ((float) w * 0.5f) ? left + p : left);
    const int targetY = juce::roundToInt ((float) h * 0.5f);
    bubble->setVisible (true);
    bubble->setPosition (juce::Rectangle<int> (targetX, targetY, 1, 1), 10, 10);
    bubble->repaint();
}

void ModSliderComponent::mouseUp (const juce::MouseEvent&)
{
    // Only the bubble is hidden; bubbleText keeps the last value.
    bubble->setVisible (false);
}
