#pragma once

#include "fx/space/FdnAudioProcessor.h"
#include "gui/fx/space/DecayReverbPage.h"

/** The hall reverb page: size, early/late, modulation, low and high shelf and reverberation-time
    knobs, and the decay label (33 ms). Message thread. */
class FdnAudioProcessorEditor final : public DecayReverbPage
{
public:
    static constexpr int labelIntervalMs = 33;

    explicit FdnAudioProcessorEditor (FdnAudioProcessor& unit);
};
