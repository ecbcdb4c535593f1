/*
 * Builds a clamped gain-reduction bar that reads one band's dynamics gain from the unit on each
 * poll.
 */
#include "gui/fx/distortion/RyxGainRedictonMeter.h"

RyxGainRedictonMeter::RyxGainRedictonMeter (MultibandDynamics& unit, int bandIndex)
    : GainReductionBar ([&unit, bandIndex] { return unit.getDynamicsGain (bandIndex); },
                        juce::Colour (barColour), true),
      band (bandIndex)
{
}
