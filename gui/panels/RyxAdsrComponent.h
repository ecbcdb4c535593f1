#pragma once

#include "gui/widgets/ParamSlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

class RyxAudioProcessor;
struct EnvelopeParameters;

/** The page of one envelope: attack, decay, sustain and release faders, curve and velocity knobs
    and an amount knob when the envelope has an amount. Message thread. */
class RyxAdsrComponent : public juce::Component
{
public:
    RyxAdsrComponent (const juce::String& name, RyxAudioProcessor* processor, EnvelopeParameters& parameters);
    ~RyxAdsrComponent() override;

    /** Every slider of the page, the amount knob last when there is one. */
    juce::Array<juce::Slider*> getSliders() const;

    void paint (juce::Graphics& g) override;

    RyxAudioProcessor* const processor;
    EnvelopeParameters& parameters;
    std::unique_ptr<ParamSlider> attack, decay, sustain, release, curve, velocity, amount;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxAdsrComponent)
};
