#include "gui/panels/RyxFiltersComponent.h"

#include "gui/panels/PanelPlaceholder.h"

RyxFiltersComponent::RyxFiltersComponent (RyxEditor* e) : editor (e)
{
    setName ("RyxFiltersComponent");
}

RyxFiltersComponent::~RyxFiltersComponent() = default;

void RyxFiltersComponent::paint (juce::Graphics& g)
{
    PanelPlaceholder::paint (g, *this, "Filters");
}
