#pragma once

#include "gui/fx/FxPage.h"

/** The page the plate and the hall reverb share: six knobs and a label that shows the decay time
    Ctrl 1 sets, in seconds ("2.05S"). A timer updates the label when the control's own value
    (not its modulation) moves. Message thread. */
class DecayReverbPage : public FxPage, private juce::Timer
{
public:
    /** knobs in creation order; decayParameter maps Ctrl 1 to seconds. */
    DecayReverbPage (juce::AudioProcessor& unit, FxModuleParameters& slotControls,
                     std::initializer_list<Knob> knobs, PluginParameter& decayParameter, int intervalMs);
    ~DecayReverbPage() override;

    /** The decay text of a normalised value: seconds with two decimals and "S". */
    juce::String decayText (float normalisedValue) const;

    void timerCallback() override;

    juce::Label decayLabel{"decayLabel"};
    float lastDecayValue = 0.0f;

private:
    PluginParameter& decay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DecayReverbPage)
};
