#pragma once

#include "gui/widgets/NumberSliderLookAndFeel.h"

/** The arpeggiator page's number look (sequence length, tempo, beat value): the value in `font`
    at its height times `scale`, whitesmoke, highlighted while the mouse is over or down on the
    slider. A new look has the first embedded typeface at height 14 and scale 1; the editor's skin
    reload gives it the skin's colours, its "arpFont" and the UI scale, and the page's layout
    reader writes the scale too. Message thread. */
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
