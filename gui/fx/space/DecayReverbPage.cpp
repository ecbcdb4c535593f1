/*
 * Shared base of the plate and hall reverb pages: after FxPage builds the knobs it adds a centred
 * label showing Ctrl 1's decay in seconds. A timer rewrites the label only when Ctrl 1's value
 * differs from the one last shown.
 */
#include "gui/fx/space/DecayReverbPage.h"

#include <cmath>

DecayReverbPage::DecayReverbPage (juce::AudioProcessor& unit, FxModuleParameters& slotControls,
                                  std::initializer_list<Knob> knobs, PluginParameter& decayParameter,
                                  int intervalMs)
    : FxPage (unit, slotControls, knobs), decay (decayParameter)
{
    addAndMakeVisible (decayLabel);
    decayLabel.setJustificationType (juce::Justification::centred);
    // The value shown is the one the timer compares with: a later move to 0 still shows.
    lastDecayValue = slot.ctrl[0]->getValue();
    decayLabel.setText (decayText (lastDecayValue), juce::dontSendNotification);
    startTimer (intervalMs);
}

DecayReverbPage::~DecayReverbPage()
{
    stopTimer();
}

juce::String DecayReverbPage::decayText (float normalisedValue) const
{
    // A non-finite value shows an empty label; any other is clamped to 0..1 before the parameter
    // maps it, so 1.3 reads as the maximum time.
    if (!std::isfinite (normalisedValue))
        return {};
    return juce::String (decay.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalisedValue)), 2) + "S";
}

void DecayReverbPage::timerCallback()
{
    const float v = slot.ctrl[0]->getValue();
    if (v == lastDecayValue)
        return;
    decayLabel.setText (decayText (v), juce::dontSendNotification);
    lastDecayValue = v;
}
