#pragma once

#include "gui/widgets/ParamSlider.h"

/** The arpeggiator's tempo slider: whole beats per minute while dragged; typed values and values
    set from the parameter keep their fraction. */
class ArpBpmSlider : public ParamSlider
{
public:
    using ParamSlider::ParamSlider;
    ~ArpBpmSlider() override;

    double snapValue (double attemptedValue, juce::Slider::DragMode dragMode) override;
};
