#include "gui/presets/RyxAddUserTagComp.h"

RyxAddUserTagComp::RyxAddUserTagComp() : ImageBasedComponent (juce::String())
{
    setName ("addUserTagComp");
    nameEditor.setPasswordCharacter (0);
    // Return neither confirms nor closes: only the buttons do.
    nameEditor.setReturnKeyStartsNewLine (false);
    addAndMakeVisible (nameEditor);
    nameEditor.addListener (this);
    for (auto* button : {&okButton, &cancelButton})
    {
        addAndMakeVisible (button);
        button->addListener (this);
    }
    okButton.setEnabled (false);
}

RyxAddUserTagComp::~RyxAddUserTagComp()
{
    nameEditor.removeListener (this);
    okButton.removeListener (this);
    cancelButton.removeListener (this);
}

void RyxAddUserTagComp::textEditorTextChanged (juce::TextEditor& editor)
{
    okButton.setEnabled (editor.getText().isNotEmpty());
}

void RyxAddUserTagComp::buttonClicked (juce::Button* button)
{
    if (button == &cancelButton)
    {
        // Not clear(): a text set just before would come back with the editor's pending update.
        nameEditor.setText ({}, false);
        okButton.setEnabled (false);
    }
    sendChangeMessage();
}
