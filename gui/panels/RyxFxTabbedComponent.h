#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PluginParameter;

/** The display's insert tabs "FX1".."FX5": each shows one insert panel and carries the on/off
    switch of its slot; the tabs can be dragged to reorder the chain. Message thread. */
class RyxFxTabbedComponent : public juce::TabbedComponent
{
public:
    RyxFxTabbedComponent (juce::TabbedButtonBar::Orientation orientation,
                          const juce::Array<PluginParameter*>& tabParameters);
    ~RyxFxTabbedComponent() override;

    void resized() override;
    void currentTabChanged (int newCurrentTabIndex, const juce::String& newCurrentTabName) override;
    juce::TabBarButton* createTabButton (const juce::String& tabName, int tabIndex) override;

    juce::Array<PluginParameter*> tabParameters;
    juce::Array<juce::Rectangle<int>> tabBounds;
    bool draggableTabs = true;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxFxTabbedComponent)
};
