#include "gui/presets/RyxPresetBarComponent.h"

#include "gui/panels/PanelPlaceholder.h"

RyxPresetBarComponent::RyxPresetBarComponent (RyxAudioProcessor* p, RyxEditor* e) : processor (p), editor (e)
{
    addChildComponent (presetBrowser);
}

RyxPresetBarComponent::~RyxPresetBarComponent() = default;

void RyxPresetBarComponent::openBrowser()
{
    browsePosition = 0;
    presetBrowser.setVisible (true);
    presetBrowser.toFront (true);
}

void RyxPresetBarComponent::hidePopups()
{
    presetBrowser.setVisible (false);
}

void RyxPresetBarComponent::paint (juce::Graphics& g)
{
    PanelPlaceholder::paint (g, *this, "Presets");
}
