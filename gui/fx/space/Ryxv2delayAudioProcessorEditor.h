#pragma once

#include "fx/space/Ryxv2delayAudioProcessor.h"
#include "gui/fx/FxPage.h"

/** The page of the three delays. "Delay" and "Ping-Pong": a time knob in ms and one in tempo
    divisions (only one shows: sync, Ctrl 3 above one half, shows the division knob), eight
    division buttons that choose a division and switch sync on, the sync switch and five knobs.
    "Dual Delay": a left and a right knob of each kind on Ctrl 1 and 2, no division buttons.
    Ctrl 2 and 3 may change on any thread (host automation): the page listens to them and brings
    its widgets up to date at once on the message thread, or else through one coalescing
    asynchronous update, cancelled when the page goes. Widgets are touched on the message thread
    only. */
template <DelayProcessorType type>
class Ryxv2delayAudioProcessorEditor final : public FxPage,
                                             private juce::Button::Listener,
                                             private PluginParameter::Listener,
                                             private juce::AsyncUpdater
{
public:
    static constexpr bool isDual = type == DelayProcessorType::dual;
    static constexpr int syncRadioGroup = 10101;
    static constexpr int numSyncButtons = 8;

    explicit Ryxv2delayAudioProcessorEditor (Ryxv2delayAudioProcessor<type>& unit);
    ~Ryxv2delayAudioProcessorEditor() override;

    void buttonClicked (juce::Button* button) override;
    void parameterChanged (PluginParameter* parameter, double, double) override;

    /** Sync as the page shows it: Ctrl 3 above one half (exactly one half is off). */
    bool isSyncOn() const;

    Ryxv2delayAudioProcessor<type>& delayProcessor;
    FxModuleParameters& fxParameters;
    std::unique_ptr<FxSlider> sliderDelayMs, sliderSyncValue, sliderDelayMsL, sliderDelayMsR,
        sliderSyncValueL, sliderSyncValueR, sliderFeedback, sliderOffset, sliderLowPass, sliderHighPass,
        sliderSpread;
    std::unique_ptr<ParamButton> buttonSyncOn;
    juce::OwnedArray<juce::Button> syncButtons;

private:
    void handleAsyncUpdate() override { refresh(); }
    /** Lights the division button of Ctrl 2 and shows the time knobs of Ctrl 3. */
    void refresh();
    std::unique_ptr<FxSlider> makeKnob (const char* name, int control, PluginParameter* display);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Ryxv2delayAudioProcessorEditor)
};

extern template class Ryxv2delayAudioProcessorEditor<DelayProcessorType::stereo>;
extern template class Ryxv2delayAudioProcessorEditor<DelayProcessorType::pingPong>;
extern template class Ryxv2delayAudioProcessorEditor<DelayProcessorType::dual>;
