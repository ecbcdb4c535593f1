#pragma once

#include "fx/modulation/PhaserFxModule.h"
#include "gui/fx/FxPage.h"

/** The phaser page: seven knobs and the sync switch. While sync (Ctrl 7) is on, above one half,
    the tempo-sync knob stands where the rate knob stood; a 33 ms timer swaps the two when the
    switch changes by any means. The stage count and sync knobs snap to their parameters' values.
    Message thread. */
class PhaserFxModuleEditor final : public FxPage, private juce::Timer
{
public:
    static constexpr int swapIntervalMs = 33;

    PhaserFxModuleEditor (PhaserFxModule& unit);
    ~PhaserFxModuleEditor() override;

    PhaserFxModule& phaser;
    FxSlider* sliderRate = nullptr;
    FxSlider* sliderSync = nullptr;

private:
    void timerCallback() override;
    bool isSyncOn() const;
    void showSync (bool on);

    PluginParameter& syncControl;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PhaserFxModuleEditor)
};
