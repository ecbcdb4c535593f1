#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class OscsTablesBrowserComponent;
class ParamTab;
class RyxAudioProcessor;
class RyxSamplerOscData;
struct SamplerParameters;

/** The page of one sampler oscillator slot. Message thread. */
class RyxSamplerOscComponent : public juce::Component
{
public:
    RyxSamplerOscComponent (RyxAudioProcessor* processor, int slot, SamplerParameters& parameters,
                            RyxSamplerOscData* data, OscsTablesBrowserComponent* browser);
    ~RyxSamplerOscComponent() override;

    void paint (juce::Graphics& g) override;

    RyxAudioProcessor* const processor;
    const int slot;
    SamplerParameters& parameters;
    RyxSamplerOscData* const data;
    OscsTablesBrowserComponent* const browser;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxSamplerOscComponent)
};
