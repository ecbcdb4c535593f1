#pragma once

#include "gui/widgets/NumberSliderLookAndFeel.h"

/** The equaliser editor's look: its number font and the equaliser colours, whitesmoke on the
    editor's dark blue until a skin sets its own. */
class EQLookAndFeel : public NumberSliderLookAndFeel
{
public:
    /** The equaliser's own colour ids, which the skin also sets. */
    enum ColourIds
    {
        gridColourId = 0x01036586,
        centreLineColourId = 0x01036587,
        contourColourId = 0x01036588,
        fillColourId = 0x01036589,
        labelColourId = 0x0103658A
    };

    EQLookAndFeel();
    ~EQLookAndFeel() override;

    juce::Font getNumberFont (juce::Component& slider) override;

    juce::Font numberFont;
    float numberFontScale = 1.0f;
};
