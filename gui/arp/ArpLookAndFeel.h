#pragma once

#include "gui/widgets/NumberSliderLookAndFeel.h"

/** The arpeggiator page's number look (sequence length, tempo, beat value): the value in the first
    embedded typeface at height 14 times the skin's scale, whitesmoke, highlighted while the mouse
    is over or down on the slider. The page's layout reader writes the scale. Message thread. */
class ArpLookAndFeel : public NumberSliderLookAndFeel
{
public:
    ArpLookAndFeel();
    ~ArpLookAndFeel() override;

    juce::Font getNumberFont (juce::Component& slider) override;
    juce::Font getLabelFont (juce::Label& label) override;

    float scale = 1.0f;
    juce::Font font;
};
