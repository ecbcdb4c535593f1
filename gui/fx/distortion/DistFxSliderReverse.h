#pragma once

#include "gui/fx/distortion/DistFxSlider.h"

/** A distortion knob whose travel runs backwards: it holds the same value as an ordinary knob,
    but the control's maximum lies at the start of the travel and its minimum at the end (the
    bit crusher's resolution). Message thread. */
class DistFxSliderReverse final : public DistFxSlider
{
public:
    using DistFxSlider::DistFxSlider;

    double proportionOfLengthToValue (double proportion) override;
    double valueToProportionOfLength (double value) override;
    void valueChanged() override;
    void timerCallback() override;
};
