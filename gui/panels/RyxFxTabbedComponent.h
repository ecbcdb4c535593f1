#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PluginParameter;

/** The display's insert tabs "FX1".."FX5": each shows one insert panel and carries the on/off
    switch of its slot. A dragged tab swaps places with a neighbour once it passes that
    neighbour's centre (updateDraggedTab, from the display's timer) and snaps into its slot when
    released (finishTabDrag); the pages move with their tabs. Message thread. */
class RyxFxTabbedComponent : public juce::TabbedComponent, private juce::ComponentListener
{
public:
    RyxFxTabbedComponent (juce::TabbedButtonBar::Orientation orientation,
                          const juce::Array<PluginParameter*>& tabOnOffParameters, bool draggableTabs);
    ~RyxFxTabbedComponent() override;

    void resized() override;
    void currentTabChanged (int newCurrentTabIndex, const juce::String& newCurrentTabName) override;
    juce::TabBarButton* createTabButton (const juce::String& tabName, int tabIndex) override;

    /** One step of reordering while a tab is dragged. */
    void updateDraggedTab();
    /** Settles the order and the buttons' places when the drag ends. */
    void finishTabDrag();

    juce::Array<PluginParameter*> tabOnOffParameters;
    /** Each tab's home rectangle in the bar. */
    juce::Array<juce::Rectangle<int>> savedButtonBounds;
    const bool draggableTabs;

private:
    juce::Rectangle<int> savedBounds (int index) const;
    void componentMovedOrResized (juce::Component& moved, bool wasMoved, bool wasResized) override;

    /** Where the bar was last put from outside (the skin places it by name, narrower than the
        component so that the send buttons sit beside it); empty until then. */
    juce::Rectangle<int> placedBarBounds;
    bool layingOut = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxFxTabbedComponent)
};
