#pragma once

#include "gui/arp/NoteResizer.h"

#include <juce_gui_basics/juce_gui_basics.h>

class NoteMatrixComponent;

/** One note on the arpeggiator's grid: a bar over its cells, the part at or past the sequence
    length drawn at the inactive opacities, "+N" where it runs on past the bar that was shown when
    it last changed, and a length handle at its right edge. It has no mouse handling of its own:
    the grid listens to it. Message thread. */
class NoteComponent : public juce::Component, public juce::SettableTooltipClient
{
public:
    NoteComponent (NoteMatrixComponent& owner, int step, int pitch, int octave, int length);
    ~NoteComponent() override;

    /** Sets the length of the entry on this note's cell, when it still exists and differs. */
    void setLength (int newLength);

    void paint (juce::Graphics& g) override;
    void resized() override;

    NoteMatrixComponent* const owner;
    const int step;
    const int octave;
    const int pitch;
    int length;
    NoteResizer resizer;
    int handleWidth = 0;
    int inactiveSteps = 0;
    int overflowSteps = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoteComponent)
};
