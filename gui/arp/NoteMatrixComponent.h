#pragma once

#include "arp/ArpNoteStore.h"
#include "gui/arp/NoteComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The arpeggiator's note grid: 64 steps across, three octave blocks of six rows down (+1 on top,
    pitch 0 the lowest row of a block). One NoteComponent per note entry, kept in step with the
    store's document by listening to it, so pastes, preset loads and restores show up here too.
    A press on an empty cell draws a note (drag to lengthen, the release removes what it covers on
    its row); a press on a note removes it. The page scrolls a viewport over it to one bar and one
    block. Message thread. */
class NoteMatrixComponent : public juce::Component, public juce::ValueTree::Listener
{
public:
    /** The notes' colour (and the page's background colour) as set by the skin. */
    static constexpr int noteColourId = 0x200210;
    static constexpr int stepsPerBar = 16;
    static constexpr int numBars = 4;
    static constexpr int rowsPerOctave = ArpNoteStore::numRows;
    static constexpr int numBlocks = ArpNoteStore::numOctaves;

    NoteMatrixComponent (ArpNoteStore& store, int initialSequenceLength);
    ~NoteMatrixComponent() override;

    /** Makes, places and shows the component of one entry; makeDrawn makes it noteBeingDrawn. */
    void createNoteComponent (int step, int pitch, int octave, int length, bool makeDrawn);

    /** The smallest integer rectangle around a note's cells and the gaps between them. */
    juce::Rectangle<int> noteBounds (int step, int pitch, int octave, int length) const;
    /** Inactive steps, bounds and repaint of every note, after a length or geometry change. */
    void layoutNotes();
    /** Size of the whole grid at the current geometry. */
    void updateSize();
    /** The grid point at the top-left of a bar in an octave block (what the viewport shows). */
    juce::Point<int> viewPositionFor (int bar, int octave) const;

    int stepPitch() const noexcept { return noteWidth + horizontalGap; }
    int rowPitch() const noexcept { return noteHeight + verticalGap; }
    int cellPixels() const noexcept { return juce::roundToInt (scale * (float) stepPitch()); }
    int rowPixels() const noexcept { return juce::roundToInt (scale * (float) rowPitch()); }
    int inactiveStepsFor (int step, int length) const noexcept;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int index) override;
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override {}
    void valueTreeParentChanged (juce::ValueTree&) override {}

    int shownBar = 0;
    int shownOctave = 0;
    ArpNoteStore& noteStore;
    int padding = 0;
    int borderThickness = 0;
    float noteTransparency = 0.0f;
    float borderTransparency = 0.0f;
    float inactiveTransparency = 0.0f;
    float inactiveBorderTransparency = 0.0f;
    int sequenceLength = 0;
    juce::OwnedArray<NoteComponent> noteComponents;
    /** Safe: code other than the grid may remove the note while it is being drawn. */
    juce::Component::SafePointer<NoteComponent> noteBeingDrawn;
    int noteWidth = 41;
    int noteHeight = 17;
    int verticalGap = 0;
    int horizontalGap = 1;
    float scale = 1.0f;

private:
    /** The cell under a grid point; false outside the 64 x 18 cells. */
    bool cellAt (juce::Point<int> point, int& step, int& pitch, int& octave) const;
    NoteComponent* componentAt (int step, int pitch, int octave) const;
    void placeNote (NoteComponent& note);

    /** Set while a press that began on an empty place is held. */
    bool drawing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoteMatrixComponent)
};
