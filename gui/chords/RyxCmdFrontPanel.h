#pragma once

#include "chords/CMDProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

class CMDEditor;
class RyxAudioProcessor;
class RyxEditor;

/** The chord memory's panel in the header: the loaded preset and an edit switch that asks for the
    chord-memory page (its owner reads the switch on each change message). Message thread. */
class RyxCmdFrontPanel : public juce::Component,
                         public CMDProcessor::Listener,
                         public juce::ChangeBroadcaster,
                         public juce::Button::Listener
{
public:
    RyxCmdFrontPanel (RyxAudioProcessor* processor, CMDEditor* cmdEditor, RyxEditor* editor);
    ~RyxCmdFrontPanel() override;

    void cmdPresetChanged (const juce::String& presetPath) override;
    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    RyxAudioProcessor* const processor;
    CMDEditor* const cmdEditor;
    RyxEditor* const editor;
    juce::TextButton editButton;
    /** The name of the loaded preset, empty for none. */
    juce::String presetName;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxCmdFrontPanel)
};
