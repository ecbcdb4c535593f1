#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class OscsTablesBrowserComponent;
class ParamTab;
class RyxAudioProcessor;
class RyxWavetableOscData;
struct OscParameters;

/** The page of one wavetable oscillator slot. Message thread. */
class RyxWavetableOscComponent : public juce::Component
{
public:
    RyxWavetableOscComponent (RyxAudioProcessor* processor, int slot, OscParameters& parameters,
                              RyxWavetableOscData* data, OscsTablesBrowserComponent* browser);
    ~RyxWavetableOscComponent() override;

    void paint (juce::Graphics& g) override;

    RyxAudioProcessor* const processor;
    const int slot;
    OscParameters& parameters;
    RyxWavetableOscData* const data;
    OscsTablesBrowserComponent* const browser;
    /** The parameter tab groups the control info line reads; none yet. */
    ParamTab* firstTab = nullptr;
    ParamTab* secondTab = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxWavetableOscComponent)
};
