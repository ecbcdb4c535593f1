#pragma once

#include "gui/widgets/NumberSliderLookAndFeel.h"

/** The equaliser editor's look: the font of its captions and numbers (the skin's, at the UI
    scale) and the equaliser colours, whitesmoke on the editor's dark blue until a skin sets its
    own. The bands have no colour until a skin gives them one. */
class EQLookAndFeel : public PortaNumberSliderLookAndFeel
{
public:
    /** The equaliser's own colour ids, which the skin also sets. */
    enum ColourIds
    {
        band1ColourId = 0x01036582, // bands 2 to 4 follow
        gridColourId = 0x01036586,
        centreLineColourId = 0x01036587,
        contourColourId = 0x01036588,
        fillColourId = 0x01036589,
        labelColourId = 0x0103658A
    };

    EQLookAndFeel();
    ~EQLookAndFeel() override;

    /** A slider's text box takes the number font; any other label the look's font, no taller than
        the label. */
    juce::Font getLabelFont (juce::Label& label) override;
};
