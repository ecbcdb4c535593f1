#pragma once

#include "chords/CMDProcessor.h"
#include "gui/widgets/NavigationArrowsComp.h"
#include "gui/widgets/ParamButton.h"
#include "gui/widgets/StripImageToggle.h"

#include <juce_gui_basics/juce_gui_basics.h>

class CMDEditor;
class RyxAudioProcessor;
class RyxEditor;

/** The chord memory's small panel in the header: device on/off, multi mode, clear, learn, the
    switch that asks for the chord page (lit while the page shows) and the chord presets, whose
    menu is the page's own (copied at every rebuild, so ids always name the page's entries).
    Placed by the main layout. Message thread. */
class RyxCmdFrontPanel : public juce::Component,
                         public juce::Button::Listener,
                         public juce::ChangeBroadcaster,
                         public juce::ChangeListener,
                         public juce::Timer,
                         public CMDProcessor::Listener
{
public:
    static constexpr int learnPollMs = 40;

    RyxCmdFrontPanel (RyxAudioProcessor* processor, CMDEditor* cmdEditor, RyxEditor* editor);
    ~RyxCmdFrontPanel() override;

    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void timerCallback() override;
    void cmdPresetChanged (const juce::String& presetFile) override;

    /** Copies the page's preset menu (after each rebuild of the page's list). */
    void copyPresetMenu();

    RyxAudioProcessor* const processor;
    RyxEditor* const editor;
    const juce::Component::SafePointer<CMDEditor> cmdEditor;
    CMDProcessor* const cmd;
    std::unique_ptr<ParamButton> onOffButton;
    std::unique_ptr<ParamButton> singleButton;
    StripImageButton resetButton{"cmdFrontPanelResetButton"};
    StripImageToggle editButton;
    StripImageToggle learnButton;
    juce::ComboBox presetsComboBox{"cmdFrontPanelPresetsCb"};
    std::unique_ptr<NavigationArrowsComp> presetArrows;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxCmdFrontPanel)
};
