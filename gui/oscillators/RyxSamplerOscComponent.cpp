#include "gui/oscillators/RyxSamplerOscComponent.h"

#include "gui/panels/PanelPlaceholder.h"

RyxSamplerOscComponent::RyxSamplerOscComponent (RyxAudioProcessor* p, int s, SamplerParameters& parameterSet,
                                                RyxSamplerOscData* oscData,
                                                OscsTablesBrowserComponent* tablesBrowser)
    : processor (p), slot (s), parameters (parameterSet), data (oscData), browser (tablesBrowser)
{
    setName ("RyxSamplerOscComponent");
}

RyxSamplerOscComponent::~RyxSamplerOscComponent() = default;

void RyxSamplerOscComponent::paint (juce::Graphics& g)
{
    PanelPlaceholder::paint (g, *this, "Sampler " + juce::String (slot - 2));
}
