#include "gui/panels/LCDTabbedButtonBar.h"

#include "gui/panels/RyxLcdTabBarButton.h"

LCDTabbedButtonBar::LCDTabbedButtonBar (Orientation orientation,
                                        const juce::Array<PluginParameter*>& parameters)
    : juce::TabbedButtonBar (orientation), tabParameters (parameters)
{
}

LCDTabbedButtonBar::~LCDTabbedButtonBar() = default;

juce::TabBarButton* LCDTabbedButtonBar::createTabButton (const juce::String& name, int index)
{
    // Page tabs never reorder anything.
    return new RyxLcdTabBarButton (name, *this, tabParameters[index], false);
}
