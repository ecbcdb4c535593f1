#pragma once

#include "core/PluginParameter.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Makes a row of toggling buttons radio tabs of one stepped parameter: button i stands for step
    i; a click writes that step as one undoable edit, and every 40 ms the tab of the parameter's
    current step is switched on without notification. Not a component: the panel owns and shows
    the buttons; deleted buttons are skipped. A parameter needs at least two steps: with fewer
    the group stays inert. Message thread. */
class ParamTab : public juce::Button::Listener, public juce::Timer
{
public:
    ParamTab (const juce::Array<juce::Button*>& tabButtons, PluginParameter* parameter, int radioGroupId,
              juce::UndoManager* undoManager);
    ~ParamTab() override;

    void buttonClicked (juce::Button* clicked) override;
    void timerCallback() override;

    juce::Array<juce::WeakReference<juce::Component>> buttons;
    PluginParameter* const parameter;
    juce::UndoManager* const undoManager;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParamTab)
};
