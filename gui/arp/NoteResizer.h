#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class NoteComponent;

/** The length handle at a note's right edge: the cell under the pointer becomes the note's last
    cell while it is dragged (at least one step, no upper limit within the store's). */
class NoteResizer : public juce::Component
{
public:
    explicit NoteResizer (NoteComponent* owner);
    ~NoteResizer() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    NoteComponent* const owner;
    int noteXAtPress = 0;
    int pressXInNote = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoteResizer)
};
