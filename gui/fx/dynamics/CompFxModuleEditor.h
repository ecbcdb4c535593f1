#pragma once

#include "fx/dynamics/CompFxModule.h"
#include "gui/fx/FxPage.h"
#include "gui/fx/dynamics/GainReductionBar.h"

/** The compressor page: a threshold fader, four knobs, the auto-release switch, the compressor's
    gain-reduction bar and the two meters of the signal entering it. While auto release is on
    (Ctrl 2 above one half) a 33 ms timer keeps the release knob disabled. Message thread. */
class CompFxModuleEditor final : public FxPage, private juce::Timer
{
public:
    static constexpr int lockIntervalMs = 33;

    explicit CompFxModuleEditor (CompFxModule& unit);
    ~CompFxModuleEditor() override;

    void timerCallback() override;

    CompFxModule& compressor;
    FxSlider* releaseSlider = nullptr;
    GainReductionBar* grMeter = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompFxModuleEditor)
};
