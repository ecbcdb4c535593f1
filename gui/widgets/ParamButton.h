#pragma once

#include "core/PluginParameter.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** An on/off switch for a parameter: owns one button (usually a StripImageToggle), writes the
    parameter at the press as one undoable edit, and shows the parameter's state by polling it
    every 40 ms while its own visible flag is set. The component name is the skin key that places
    it and gives its button the image. Message thread. */
class ParamButton : public juce::Component,
                    public juce::ComponentMovementWatcher,
                    public juce::Button::Listener,
                    public juce::Timer
{
public:
    ParamButton (const juce::String& name, juce::Button* ownedButton, PluginParameter* parameter,
                 juce::UndoManager* undoManager, bool inverted);
    ~ParamButton() override;

    void resized() override;
    void buttonClicked (juce::Button* clicked) override;
    void timerCallback() override;

    using juce::ComponentMovementWatcher::componentMovedOrResized;
    using juce::ComponentMovementWatcher::componentVisibilityChanged;
    void componentMovedOrResized (bool, bool) override {}
    void componentPeerChanged() override {}
    void componentVisibilityChanged() override;

    juce::Button* getButton() const { return button.get(); }

    /** The button state a normalised parameter value shows: on above 0.5 (below when inverted). */
    static bool isOnFor (float normalisedValue, bool inverted);

    const std::unique_ptr<juce::Button> button;
    PluginParameter* const parameter;
    juce::UndoManager* const undoManager;
    const bool inverted;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParamButton)
};
