#include "gui/panels/RyxFxTabbedComponent.h"

#include "gui/panels/RyxLcdTabBarButton.h"

RyxFxTabbedComponent::RyxFxTabbedComponent (juce::TabbedButtonBar::Orientation orientation,
                                            const juce::Array<PluginParameter*>& parameters)
    : juce::TabbedComponent (orientation), tabParameters (parameters)
{
}

RyxFxTabbedComponent::~RyxFxTabbedComponent() = default;

void RyxFxTabbedComponent::resized()
{
    juce::TabbedComponent::resized();
    tabBounds.clearQuick();
    auto& bar = getTabbedButtonBar();
    for (int i = 0; i < bar.getNumTabs(); ++i)
        if (auto* button = bar.getTabButton (i))
            tabBounds.add (button->getBounds());
}

void RyxFxTabbedComponent::currentTabChanged (int, const juce::String&)
{
}

juce::TabBarButton* RyxFxTabbedComponent::createTabButton (const juce::String& tabName, int tabIndex)
{
    auto* button =
        new RyxLcdTabBarButton (tabName, getTabbedButtonBar(), tabParameters[tabIndex], draggableTabs);
    button->setName (tabName + "Button");
    return button;
}
