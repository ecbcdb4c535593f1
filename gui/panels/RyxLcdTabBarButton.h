#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ParamButton;
class PluginParameter;

/** A tab of the display: its entry text in a text button (drawn by the look with the display's
    tab text colours) and, with a parameter, an on/off switch for it; each takes half of the tab.
    A draggable tab follows the mouse along its bar and starts a drag in the display, which
    reorders the effect chain. Message thread. */
class RyxLcdTabBarButton : public juce::TabBarButton
{
public:
    /** The colour ids the skin fills from "lcdTabsTextOnColour" and "lcdTabsTextOffColour". */
    static constexpr int textOnColourId = 143139377, textOffColourId = 143139378;

    RyxLcdTabBarButton (const juce::String& name, juce::TabbedButtonBar& owner, PluginParameter* onOff,
                        bool draggable);
    ~RyxLcdTabBarButton() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void resized() override;
    void buttonStateChanged() override;
    /** The tabs of a bar share its length equally, whatever their texts. */
    int getBestTabLength (int depth) override;

    juce::TextButton textButton;
    std::unique_ptr<ParamButton> onOffButton;
    const bool draggable;
    juce::ComponentDragger dragger;
    bool dragStarted = false;
    juce::ComponentBoundsConstrainer constrainer;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxLcdTabBarButton)
};
