#pragma once

#include "gui/MacroNameFollower.h"
#include "gui/widgets/ParamSlider.h"
#include "plugin/RyxAudioProcessor.h"

#include <array>

/** The four macro knobs, each with a label that shows the macro's name; a double-click on a label
    renames its macro in the processor's MacroManager, which every open macros panel follows. A
    name with a double blank shows on two lines; an empty name shows "Macro n". The skin places
    the knobs and labels by name. Message thread; renames made on another thread (a state
    restored in the background) are shown once they reach the message thread. */
class RyxMacrosComponent : public juce::Component, public MacroManager::Listener, public juce::Label::Listener
{
public:
    static constexpr int numMacros = RyxAudioProcessor::numMacros;

    explicit RyxMacrosComponent (RyxAudioProcessor& processor);
    ~RyxMacrosComponent() override;

    void colourChanged() override;
    void macroNameChanged (MacroManager* manager, int index, const juce::String& name) override;
    void labelTextChanged (juce::Label* label) override;
    void editorShown (juce::Label*, juce::TextEditor&) override {}
    void editorHidden (juce::Label*, juce::TextEditor&) override {}

    /** Puts the display form of a name on label index, without notification. */
    void showMacroName (int index, const juce::String& name);
    /** What a label shows for a stored name. */
    static juce::String displayName (int index, const juce::String& name);

    RyxAudioProcessor& processor;
    juce::UndoManager* const undoManager;
    juce::OwnedArray<ParamSlider> knobs;
    std::array<juce::Label, numMacros> labels;

private:
    MacroNameFollower names{[this] (int index, const juce::String& name) { showMacroName (index, name); }};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxMacrosComponent)
};
