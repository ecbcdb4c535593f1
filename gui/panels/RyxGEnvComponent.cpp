#include "gui/panels/RyxGEnvComponent.h"

#include "gui/panels/PanelPlaceholder.h"

RyxGEnvComponent::RyxGEnvComponent (const juce::String& name, RyxAudioProcessor* p, GEnvParameters& set,
                                    RyxGEnv* gEnv, int envelopeIndex)
    : processor (p), parameters (set), index (envelopeIndex), functionComp (gEnv)
{
    setName (name);
    addAndMakeVisible (functionComp);
}

RyxGEnvComponent::~RyxGEnvComponent() = default;

void RyxGEnvComponent::paint (juce::Graphics& g)
{
    PanelPlaceholder::paint (g, *this, "G-Env " + juce::String (index + 1));
}

void RyxGEnvComponent::resized()
{
    functionComp.setBounds (getLocalBounds());
}
