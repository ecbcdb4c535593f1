#include "gui/oscillators/RyxWavetableOscComponent.h"

#include "gui/panels/PanelPlaceholder.h"

RyxWavetableOscComponent::RyxWavetableOscComponent (RyxAudioProcessor* p, int s, OscParameters& parameterSet,
                                                    RyxWavetableOscData* oscData,
                                                    OscsTablesBrowserComponent* tablesBrowser)
    : processor (p), slot (s), parameters (parameterSet), data (oscData), browser (tablesBrowser)
{
    setName ("RyxWavetableOscComponent");
}

RyxWavetableOscComponent::~RyxWavetableOscComponent() = default;

void RyxWavetableOscComponent::paint (juce::Graphics& g)
{
    PanelPlaceholder::paint (g, *this, "Wavetable oscillator " + juce::String (slot + 1));
}
