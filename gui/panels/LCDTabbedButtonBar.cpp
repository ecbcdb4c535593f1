/*
 * Makes the display's page tabs as RyxLcdTabBarButtons, each given the parameter at its own index
 * in a copied list; an index past the list's end gives null.
 */
#include "gui/panels/LCDTabbedButtonBar.h"

#include "gui/panels/RyxLcdTabBarButton.h"

LCDTabbedButtonBar::LCDTabbedButtonBar (Orientation tabOrientation,
                                        const juce::Array<PluginParameter*>& parameters)
    : juce::TabbedButtonBar (tabOrientation), onOffParameters (parameters)
{
}

LCDTabbedButtonBar::~LCDTabbedButtonBar() = default;

juce::TabBarButton* LCDTabbedButtonBar::createTabButton (const juce::String& name, int index)
{
    // Page tabs never reorder anything.
    return new RyxLcdTabBarButton (name, *this, onOffParameters[index], false);
}
