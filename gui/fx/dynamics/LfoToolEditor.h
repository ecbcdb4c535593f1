#pragma once

#include "fx/dynamics/LfoToolProcessor.h"
#include "gui/fx/FxPage.h"

/** The volume shaper page: a radio row of sync types (Ctrl 1), the note-length knob (Ctrl 2, in
    the sync-value parameter's steps), the phase knob (Ctrl 4) and a radio row of envelope shapes
    (Ctrl 3). A click writes the clicked button's choice; a 40 ms poll lights the buttons of the
    current choices without writing anything. Message thread. */
class LfoToolEditor final : public FxPage, private juce::Button::Listener, private juce::Timer
{
public:
    static constexpr int pollIntervalMs = 40;
    static constexpr int syncTypeRadioGroup = 1111, envShapeRadioGroup = 2222;

    explicit LfoToolEditor (LfoToolProcessor& unit);
    ~LfoToolEditor() override;

    void buttonClicked (juce::Button* button) override;
    void timerCallback() override;

    LfoToolProcessor& shaper;
    juce::Array<juce::Button*> syncTypeButtons, envShapeButtons;
    FxSlider* syncValueSlider = nullptr;
    int shownSyncType = 0, shownEnvShape = 0;

private:
    struct Row
    {
        IntParameter& choice;
        PluginParameter& control;
        juce::Array<juce::Button*>& buttons;
        int& shown;
    };

    /** The row's buttons, named prefix1, prefix2 …, the current choice lit. */
    void addRow (const juce::String& prefix, int group, Row row);
    void showChoice (Row row);
    static int choiceIndex (Row row);
    Row syncTypeRow();
    Row envShapeRow();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LfoToolEditor)
};
