#pragma once

#include "fx/dynamics/Ryxv2dimensionExpanderAudioProcessor.h"
#include "gui/fx/FxPage.h"

/** The stereo widener page: rate (Ctrl 2), sweep (Ctrl 1) and delay length (Ctrl 3) knobs.
    Message thread. */
class Ryxv2dimensionExpanderAudioProcessorEditor final : public FxPage
{
public:
    explicit Ryxv2dimensionExpanderAudioProcessorEditor (Ryxv2dimensionExpanderAudioProcessor& unit);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Ryxv2dimensionExpanderAudioProcessorEditor)
};
