/*
 * Keeps the container and the panel it holds shown or hidden together, each one mirroring the
 * other.
 */
#include "gui/presets/RyxSavePresetContainer.h"

RyxSavePresetContainer::RyxSavePresetContainer (juce::Component& savePanel) : panel (savePanel)
{
    setName ("RyxSavePresetContainer");
    addAndMakeVisible (panel);
    panel.addComponentListener (this);
}

RyxSavePresetContainer::~RyxSavePresetContainer()
{
    panel.removeComponentListener (this);
}

void RyxSavePresetContainer::visibilityChanged()
{
    panel.setVisible (isVisible());
}

// Setting an unchanged visibility sends no callback, so this ends the round trip.
void RyxSavePresetContainer::componentVisibilityChanged (juce::Component&)
{
    setVisible (panel.isVisible());
}
