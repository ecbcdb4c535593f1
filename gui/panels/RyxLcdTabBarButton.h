#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ParamButton;
class PluginParameter;

/** A tab of the display: with a parameter it carries an on/off switch for it; a draggable tab can
    be dragged to reorder the effect chain. Message thread. */
class RyxLcdTabBarButton : public juce::TabBarButton
{
public:
    RyxLcdTabBarButton (const juce::String& name, juce::TabbedButtonBar& owner, PluginParameter* parameter,
                        bool draggable);
    ~RyxLcdTabBarButton() override;

    /** The tabs of a bar share its length equally, whatever their texts. */
    int getBestTabLength (int depth) override;
    /** The look's tab shape, then the tab's name in the display's tab text colours. */
    void paintButton (juce::Graphics& g, bool isMouseOver, bool isMouseDown) override;

    PluginParameter* const parameter;
    const bool draggable;
    /** The switch inside the tab, owned by the tab; null without a parameter. */
    ParamButton* offOnSwitch = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxLcdTabBarButton)
};
