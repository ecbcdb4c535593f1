/*
 * Turns a drag on the handle into a note length. The press records where the note sat and where
 * the pointer was within it, and each drag step works out the length again from the cell under the
 * pointer.
 */
#include "gui/arp/NoteResizer.h"

#include "gui/arp/NoteComponent.h"
#include "gui/arp/NoteMatrixComponent.h"

NoteResizer::NoteResizer (NoteComponent* note) : owner (note)
{
}

NoteResizer::~NoteResizer() = default;

void NoteResizer::mouseDown (const juce::MouseEvent& e)
{
    if (owner == nullptr)
        return;
    noteXAtPress = owner->getX();
    pressXInNote = getX() + e.getPosition().x;
}

void NoteResizer::mouseDrag (const juce::MouseEvent& e)
{
    if (owner == nullptr)
        return;
    const int cell = owner->owner->cellPixels();
    if (cell <= 0)
        return;
    const int pointerX = noteXAtPress + pressXInNote + e.getDistanceFromDragStartX();
    // pointerX is the pointer's x in the grid, so the length runs from the note's first cell to
    // the cell under the pointer. For example, with a 42-pixel cell, a note at x 84 (cell 2) and
    // the pointer at x 200 (cell 4), the length is 4 - 2 + 1 = 3.
    const int length = pointerX / cell - noteXAtPress / cell + 1;
    owner->setLength (juce::jmax (1, length));
}

void NoteResizer::paint (juce::Graphics& g)
{
    getLookAndFeel().drawStretchableLayoutResizerBar (g, getWidth(), getHeight(), true, isMouseOver (false),
                                                      isMouseButtonDown (false));
}
