/*
 * Lets the chord keyboard edit selectedNotes by clicking. A press toggles the key under the
 * pointer and repaints only that key. The draw overrides show a key as down when it is pressed or
 * selected, so the selection is visible without sending any notes.
 */
#include "gui/chords/MappingMidiKeyBoardComponent.h"

MappingMidiKeyBoardComponent::~MappingMidiKeyBoardComponent() = default;

void MappingMidiKeyBoardComponent::repaintNote (int note)
{
    // Only keys within the keyboard's range have a rectangle to repaint. This also skips the -1
    // kept in lastToggledNote before any key was added.
    if (note >= getRangeStart() && note <= getRangeEnd())
        repaint (getRectangleForKey (note).getSmallestIntegerContainer());
}

void MappingMidiKeyBoardComponent::mouseDown (const juce::MouseEvent& e)
{
    // Ignores presses outside the keyboard's drawn area and presses that find no key.
    if (!reallyContains (e.position, false))
        return;
    const int note = getNoteAndVelocityAtPosition (e.position).note;
    if (note < 0)
        return;
    // A selected key is removed from the selection; any other key is appended, so selectedNotes
    // stays in click order without duplicates.
    if (selectedNotes.contains (note))
    {
        selectedNotes.removeFirstMatchingValue (note);
    }
    else
    {
        lastToggledNote = note;
        selectedNotes.add (note);
    }
    repaintNote (note);
}

void MappingMidiKeyBoardComponent::mouseUp (const juce::MouseEvent&)
{
    repaintNote (lastToggledNote);
}

void MappingMidiKeyBoardComponent::drawWhiteNote (int note, juce::Graphics& g, juce::Rectangle<float> area,
                                                  bool isDown, bool isOver, juce::Colour lineColour,
                                                  juce::Colour textColour)
{
    VireloKeyboardComponent::drawWhiteNote (note, g, area, isDown || selectedNotes.contains (note), isOver,
                                            lineColour, textColour);
}

void MappingMidiKeyBoardComponent::drawBlackNote (int note, juce::Graphics& g, juce::Rectangle<float> area,
                                                  bool isDown, bool isOver, juce::Colour fillColour)
{
    VireloKeyboardComponent::drawBlackNote (note, g, area, isDown || selectedNotes.contains (note), isOver,
                                            fillColour);
}
