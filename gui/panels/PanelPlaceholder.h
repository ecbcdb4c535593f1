#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** How a panel without controls of its own yet marks its place: a faint frame and its title, so
    the page shows where it sits. */
namespace PanelPlaceholder
{
void paint (juce::Graphics& g, const juce::Component& panel, const juce::String& title);
}
