/*
 * Keeps one NoteComponent per entry of the note store's tree through the tree listener callbacks,
 * and turns mouse presses into store edits. A press on an empty cell adds a one-step entry, and
 * the child-added callback marks its component as the note being drawn. Dragging sets that note's
 * length in whole cells, and release removes other entries on the same row whose span it overlaps.
 * A press on a note removes its entry. Components are placed from step, pitch and octave using the
 * grid's pitches and scale.
 */
#include "gui/arp/NoteMatrixComponent.h"

#include <cmath>

namespace
{
const juce::Identifier stepId ("step"), pitchId ("pitch"), octaveId ("octave"), lengthId ("length");

struct Cell
{
    int step, pitch, octave, length;
};

Cell cellOf (const juce::ValueTree& entry)
{
    // Missing properties read as 0.
    return {entry.getProperty (stepId, 0), entry.getProperty (pitchId, 0), entry.getProperty (octaveId, 0),
            entry.getProperty (lengthId, 0)};
}
} // namespace

NoteMatrixComponent::NoteMatrixComponent (ArpNoteStore& store, int initialSequenceLength)
    : juce::Component ("noteMatrixView"), noteStore (store), sequenceLength (initialSequenceLength)
{
    setRepaintsOnMouseActivity (true);
    noteStore.noteEntries.addListener (this);
    updateSize();
    for (const auto& entry : noteStore.noteEntries)
    {
        const auto c = cellOf (entry);
        // Notes for existing entries are built without marking any as the note being drawn.
        createNoteComponent (c.step, c.pitch, c.octave, c.length, false);
    }
}

NoteMatrixComponent::~NoteMatrixComponent()
{
    // The listener is removed before the components go, so no tree callback reaches a
    // half-destroyed grid.
    noteStore.noteEntries.removeListener (this);
    for (int i = noteComponents.size(); --i >= 0;)
        noteComponents.remove (i);
}

int NoteMatrixComponent::inactiveStepsFor (int step, int length) const noexcept
{
    // Counts the steps at or past sequenceLength, capped at the length. With a sequence of 8 and
    // length 4, step 6 gives 2, step 10 gives all 4, and step 0 gives 0.
    return juce::jmax (0, juce::jmin (length, step + length - sequenceLength));
}

void NoteMatrixComponent::createNoteComponent (int step, int pitch, int octave, int length, bool makeDrawn)
{
    auto* note = new NoteComponent (*this, step, pitch, octave, length);
    note->inactiveSteps = inactiveStepsFor (step, length);
    note->handleWidth = 5;
    placeNote (*note);
    noteComponents.add (note);
    addAndMakeVisible (note);
    // The grid listens to each note, so a press on a note reaches mouseDown with that note as
    // eventComponent.
    note->addMouseListener (this, false);
    if (makeDrawn)
        noteBeingDrawn = note;
}

juce::Rectangle<int> NoteMatrixComponent::noteBounds (int step, int pitch, int octave, int length) const
{
    const float x = scale * (float) (stepPitch() * step);
    // Rows run top-down, with octave 1 in the first block and pitch counting up from the block's
    // bottom: octave 1, pitch 0 lands on row rowsPerOctave - 1.
    const float y = scale * (float) (rowPitch() * (rowsPerOctave * (2 - octave) - pitch - 1));
    // A length of 0 (stored data only) has no width.
    const float w = juce::jmax (0.0f, scale * (float) (stepPitch() * length - horizontalGap));
    const float h = scale * (float) noteHeight;
    // Fractional bounds are widened to whole pixels.
    return juce::Rectangle<float> (x, y, w, h).getSmallestIntegerContainer();
}

void NoteMatrixComponent::placeNote (NoteComponent& note)
{
    note.setBounds (noteBounds (note.step, note.pitch, note.octave, note.length));
    note.repaint();
}

void NoteMatrixComponent::layoutNotes()
{
    for (auto* note : noteComponents)
    {
        note->inactiveSteps = inactiveStepsFor (note->step, note->length);
        placeNote (*note);
    }
    repaint();
}

void NoteMatrixComponent::updateSize()
{
    setSize (juce::roundToInt (scale * (float) (stepPitch() * stepsPerBar * numBars)),
             juce::roundToInt (scale * (float) (rowPitch() * rowsPerOctave * numBlocks)));
}

juce::Point<int> NoteMatrixComponent::viewPositionFor (int bar, int octave) const
{
    const auto floorToInt = [] (float v) {
        // Values at or below the int minimum map to it instead of being cast out of range.
        return v <= -2147483648.0f ? std::numeric_limits<int>::min() : (int) std::floor (v);
    };
    const int x = bar * stepsPerBar * stepPitch();
    // y is the top of the octave's own block: octave 1 gives 0, and octave 0 gives one block down.
    const int y = (rowsPerOctave * (2 - octave) - rowsPerOctave) * rowPitch();
    return {floorToInt ((float) x * scale), floorToInt ((float) y * scale)};
}

bool NoteMatrixComponent::cellAt (juce::Point<int> point, int& step, int& pitch, int& octave) const
{
    const int cell = cellPixels(), row = rowPixels();
    // Cell sizes of zero or less would divide by zero, and negative points lie off the grid.
    if (cell <= 0 || row <= 0 || point.x < 0 || point.y < 0)
        return false;
    step = point.x / cell;
    const int gridRow = point.y / row;
    if (step >= ArpNoteStore::numSteps || gridRow >= rowsPerOctave * numBlocks)
        return false;
    const int block = gridRow / rowsPerOctave;
    // This inverts noteBounds: block 0 is octave 1, and pitch counts up from the block's bottom
    // row.
    octave = 1 - block;
    pitch = rowsPerOctave - 1 - (gridRow - block * rowsPerOctave);
    return true;
}

NoteComponent* NoteMatrixComponent::componentAt (int step, int pitch, int octave) const
{
    for (auto* note : noteComponents)
        if (note->step == step && note->pitch == pitch && note->octave == octave)
            return note;
    return nullptr;
}

void NoteMatrixComponent::mouseDown (const juce::MouseEvent& e)
{
    // drawing is reset on each press, so only a press on the grid itself starts a drag.
    drawing = false;
    if (e.eventComponent == this)
    {
        int step = 0, pitch = 0, octave = 0;
        if (!cellAt (e.getPosition(), step, pitch, octave))
            return;
        noteBeingDrawn = nullptr;
        drawing = true;
        // When the store adds a child, valueTreeChildAdded sets noteBeingDrawn during this call.
        addArpNoteEntry (noteStore, step, pitch, octave, 1);
        // A press in the gap after a one-step note lands on that note's cell: the store keeps one
        // entry per cell, so that note is the one drawn.
        if (noteBeingDrawn == nullptr)
            noteBeingDrawn = componentAt (step, pitch, octave);
    }
    else if (auto* note = dynamic_cast<NoteComponent*> (e.eventComponent))
    {
        // The child-removed callback then deletes the note's component.
        removeArpNoteEntry (noteStore, note->step, note->pitch, note->octave);
    }
}

void NoteMatrixComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (!drawing || e.eventComponent != this || noteBeingDrawn == nullptr)
        return;
    const int cell = cellPixels();
    if (cell <= 0)
        return;
    // Length counts whole cells from the press cell. With 42-pixel cells, a press at x 50 and a
    // pointer at x 200 give 4 - 1 + 1 = 4. Moving left of the start still gives at least 1.
    const int length = e.getPosition().x / cell - e.getMouseDownPosition().x / cell + 1;
    noteBeingDrawn->setLength (juce::jmax (1, length));
}

void NoteMatrixComponent::mouseUp (const juce::MouseEvent& e)
{
    if (!drawing || e.eventComponent != this)
        return;
    drawing = false;
    auto& entries = noteStore.noteEntries;
    if (noteBeingDrawn == nullptr || !entries.isValid() || entries.getNumChildren() == 0)
        return;

    const int s = noteBeingDrawn->step, p = noteBeingDrawn->pitch, o = noteBeingDrawn->octave;
    const int l = noteBeingDrawn->length;
    for (int i = entries.getNumChildren(); --i >= 0;)
    {
        // Removals can shrink the tree during the loop, so the index is checked again.
        if (i >= entries.getNumChildren())
            continue;
        const auto c = cellOf (entries.getChild (i));
        // Entries on the drawn note's row whose span from c.step to c.step + c.length overlaps s
        // .. s + l are removed. The drawn note's own cell is kept.
        if (c.step < s + l && c.step + c.length > s && c.step != s && c.pitch == p && c.octave == o)
            removeArpNoteEntry (noteStore, c.step, c.pitch, c.octave);
    }
}

void NoteMatrixComponent::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier&)
{
    const auto c = cellOf (tree);
    for (auto* note : noteComponents)
    {
        if (note->step != c.step || note->pitch != c.pitch || note->octave != c.octave)
            continue;
        note->length = c.length;
        placeNote (*note);
        // Counts the steps past the end of the shown bar: step 14, length 4, bar 0 and 16 steps
        // per bar give 2. placeNote's repaint is asynchronous, so these counts still reach the
        // next paint.
        note->overflowSteps = juce::jmax (0, c.step + c.length - stepsPerBar - stepsPerBar * shownBar);
        note->inactiveSteps = inactiveStepsFor (c.step, c.length);
    }
}

void NoteMatrixComponent::valueTreeChildAdded (juce::ValueTree&, juce::ValueTree& child)
{
    const auto c = cellOf (child);
    // Every added entry becomes the note being drawn.
    createNoteComponent (c.step, c.pitch, c.octave, c.length, true);
}

void NoteMatrixComponent::valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree& child, int)
{
    const auto c = cellOf (child);
    for (int i = noteComponents.size(); --i >= 0;)
    {
        auto* note = noteComponents[i];
        if (note->step != c.step || note->pitch != c.pitch || note->octave != c.octave)
            continue;
        // Every component on the removed cell is detached and stops feeding this grid's mouse
        // handlers before it is deleted.
        removeChildComponent (note);
        note->removeMouseListener (this);
        noteComponents.remove (i);
    }
}
