#pragma once

#include "gui/widgets/OscMixerPanLaf.h"
#include "gui/widgets/ParamButton.h"
#include "gui/widgets/ParamSlider.h"
#include "gui/widgets/PeakMeterComponent.h"
#include "plugin/RyxAudioProcessor.h"

#include <memory>

/** The oscillator mixer: a strip per sound source (wavetable oscillators 3, 2, 1, then samplers
    3, 2, 1), each with a level fader, a pan bar, solo, mute and a left and right meter. Every
    control edits its parameter directly, without undo; the meters follow the processor's level
    followers. The skin places everything by name over the background picture; until it gives
    one, the panel is filled dark. Message thread. */
class RyxOscMixerComponent : public juce::Component
{
public:
    struct MeterPair
    {
        std::unique_ptr<PeakMeterComponent> left, right;
    };

    explicit RyxOscMixerComponent (RyxAudioProcessor& processor);
    ~RyxOscMixerComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** A fader or bar without undo, with a value pop-up while dragged; look may be null. */
    ParamSlider* addParamSlider (PluginParameter* parameter, const juce::String& name,
                                 juce::Slider::SliderStyle style, juce::LookAndFeel* look);
    /** A switch without undo. */
    ParamButton* addParamButton (PluginParameter* parameter, const juce::String& name);

    /** What the panel shows where the skin gives no picture. */
    static constexpr juce::uint32 fallbackFill = 0xff16191d;

    juce::ImageComponent backgroundImage{"backgroundImage"};
    OscMixerPanLaf panLookAndFeel;
    juce::OwnedArray<ParamSlider> sliders;
    juce::OwnedArray<ParamButton> buttons;
    juce::OwnedArray<MeterPair> meterPairs;

private:
    void addStrip (RyxAudioProcessor& processor, int slot, const juce::String& kind, int number);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxOscMixerComponent)
};
