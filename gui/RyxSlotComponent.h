#pragma once

#include "gui/widgets/ParamButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** A frame around a device panel (the arpeggiator's or the chord memory's): it owns the panel,
    which fills it, an on/off switch for the device (no undo) and a close button in its top right
    corner. A click on the close button sends a change message; the frame passes its look on to
    the panel. The skin places the switch by name. Message thread. */
class RyxSlotComponent : public juce::Component, public juce::Button::Listener, public juce::ChangeBroadcaster
{
public:
    /** Takes ownership of the panel; the switch is named name + "OffOnButton", the close button
        name + "CloseButton". */
    RyxSlotComponent (const juce::String& name, juce::Component* panel, PluginParameter* onOffParameter);
    ~RyxSlotComponent() override;

    void lookAndFeelChanged() override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    const std::unique_ptr<juce::Component> panel;
    std::unique_ptr<ParamButton> onOffButton;
    std::unique_ptr<juce::TextButton> closeButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxSlotComponent)
};
