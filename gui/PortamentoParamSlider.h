#pragma once

#include "gui/widgets/ParamSlider.h"

/** The glide-time number of the play panel: below a second in whole milliseconds ("250 ms"), from
    a second up in seconds with two decimals ("1.50 s"). */
class PortamentoParamSlider : public ParamSlider
{
public:
    using ParamSlider::ParamSlider;
    ~PortamentoParamSlider() override;

    juce::String getTextFromValue (double milliseconds) override;
};
