#include "gui/panels/RyxLfoComponent.h"

#include "gui/panels/PanelPlaceholder.h"

RyxLfoComponent::RyxLfoComponent (RyxAudioProcessor* p, int lfoIndex, MatrixTree* m)
    : processor (p), index (lfoIndex), matrix (m)
{
    setName ("RyxLfoComponent");
}

RyxLfoComponent::~RyxLfoComponent() = default;

void RyxLfoComponent::paint (juce::Graphics& g)
{
    PanelPlaceholder::paint (g, *this, "LFO " + juce::String (index + 1));
}
