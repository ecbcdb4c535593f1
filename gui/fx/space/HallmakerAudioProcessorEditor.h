#pragma once

#include "fx/space/HallmakerAudioProcessor.h"
#include "gui/fx/FxPage.h"

/** The Hallmaker reverb page: size, diffusion, drive, tone and width knobs on Ctrl 1 to 5.
    Message thread. */
class HallmakerAudioProcessorEditor final : public FxPage
{
public:
    explicit HallmakerAudioProcessorEditor (HallmakerAudioProcessor& unit);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HallmakerAudioProcessorEditor)
};
