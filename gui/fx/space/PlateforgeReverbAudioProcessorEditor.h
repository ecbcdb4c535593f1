#pragma once

#include "fx/space/PlateforgeReverbAudioProcessor.h"
#include "gui/fx/space/DecayReverbPage.h"

/** The plate reverb page: size, input diffusion, modulation, high and low damping and decay
    knobs, and the decay label (40 ms). Message thread. */
class PlateforgeReverbAudioProcessorEditor final : public DecayReverbPage
{
public:
    static constexpr int labelIntervalMs = 40;

    explicit PlateforgeReverbAudioProcessorEditor (PlateforgeReverbAudioProcessor& unit);
};
