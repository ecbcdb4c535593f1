#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PluginParameter;

/** The display's page tabs; tab i carries an on/off switch for onOffParameters[i] when it is set. */
class LCDTabbedButtonBar : public juce::TabbedButtonBar
{
public:
    LCDTabbedButtonBar (Orientation orientation, const juce::Array<PluginParameter*>& onOffParameters);
    ~LCDTabbedButtonBar() override;

    juce::TabBarButton* createTabButton (const juce::String& name, int index) override;

    juce::Array<PluginParameter*> onOffParameters;
    /** Called when the current tab is pressed again. */
    std::function<void()> onCurrentTabPressed;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LCDTabbedButtonBar)
};
