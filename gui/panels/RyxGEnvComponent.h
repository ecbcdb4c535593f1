#pragma once

#include "gui/panels/GEnvFunctionComp.h"

#include <juce_gui_basics/juce_gui_basics.h>

class RyxAudioProcessor;
class RyxGEnv;
struct GEnvParameters;

/** The compact page of one graphical envelope. Message thread. */
class RyxGEnvComponent : public juce::Component
{
public:
    RyxGEnvComponent (const juce::String& name, RyxAudioProcessor* processor, GEnvParameters& parameters,
                      RyxGEnv* gEnv, int index);
    ~RyxGEnvComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    RyxAudioProcessor* const processor;
    GEnvParameters& parameters;
    const int index;
    GEnvFunctionComp functionComp;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxGEnvComponent)
};
