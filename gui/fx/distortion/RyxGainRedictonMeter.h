#pragma once

#include "fx/distortion/MultibandDynamics.h"
#include "gui/fx/dynamics/GainReductionBar.h"

/** The gain-reduction bar of one band of the multiband unit: full at 40 dB of reduction or more,
    clamped to the component, in the multiband page's own colour. Message thread. */
class RyxGainRedictonMeter final : public GainReductionBar
{
public:
    static constexpr juce::uint32 barColour = 0xff3d546f;

    RyxGainRedictonMeter (MultibandDynamics& unit, int bandIndex);

    const int band;
};
