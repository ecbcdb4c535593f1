#pragma once

#include "gui/skin/ImageBasedComponent.h"
#include "gui/widgets/StripImageButton.h"

/** The browser's dialog that asks for a new user tag or author: its question is part of its skin
    image. OK stays off while the text is empty; cancel empties the text. Either button broadcasts
    a change; the browser then reads the text. Message thread. */
class RyxAddUserTagComp : public ImageBasedComponent,
                          public juce::Button::Listener,
                          public juce::ChangeBroadcaster,
                          public juce::TextEditor::Listener
{
public:
    RyxAddUserTagComp();
    ~RyxAddUserTagComp() override;

    void textEditorTextChanged (juce::TextEditor&) override;
    void buttonClicked (juce::Button*) override;

    juce::TextEditor nameEditor{"addTagNameEditor"};
    StripImageButton okButton{"addUserTagOkButton"};
    StripImageButton cancelButton{"addUserTagCancelButton"};

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxAddUserTagComp)
};
