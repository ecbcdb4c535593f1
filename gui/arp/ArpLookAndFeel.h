#pragma once

#include "gui/widgets/NumberSliderLookAndFeel.h"

/** The arpeggiator page's number look: a skin font at the UI scale, both set by the skin reload. */
class ArpLookAndFeel : public NumberSliderLookAndFeel
{
public:
    juce::Font getNumberFont (juce::Component& slider) override;

    juce::Font numberFont;
    float numberFontScale = 1.0f;
};
