#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The drawing interface of multi-sliders (rows of value bars); no such slider exists yet, the
    looks answer the interface all the same. */
class MultiSliderComponent
{
public:
    enum ColourIds
    {
        backgroundColourId = 0x0C109CF0
    };

    class VireloLookAndFeelMethods
    {
    public:
        virtual ~VireloLookAndFeelMethods() = default;
        virtual void drawMultiSliderBackground (juce::Graphics& g) = 0;
        virtual float getMultiSliderGap() = 0;
    };
};
