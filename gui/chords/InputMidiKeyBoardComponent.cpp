/*
 * Draws the input keyboard's keys through the base keyboard. A key counts as held when it is
 * pressed or when it equals highlightedNote, which the chord page sets to the shown note. A
 * highlightedNote of -1 matches no key.
 */
#include "gui/chords/InputMidiKeyBoardComponent.h"

InputMidiKeyBoardComponent::~InputMidiKeyBoardComponent() = default;

void InputMidiKeyBoardComponent::drawWhiteNote (int note, juce::Graphics& g, juce::Rectangle<float> area,
                                                bool isDown, bool isOver, juce::Colour lineColour,
                                                juce::Colour textColour)
{
    VireloKeyboardComponent::drawWhiteNote (note, g, area, isDown || note == highlightedNote, isOver,
                                            lineColour, textColour);
}

void InputMidiKeyBoardComponent::drawBlackNote (int note, juce::Graphics& g, juce::Rectangle<float> area,
                                                bool isDown, bool isOver, juce::Colour fillColour)
{
    VireloKeyboardComponent::drawBlackNote (note, g, area, isDown || note == highlightedNote, isOver,
                                            fillColour);
}

void InputMidiKeyBoardComponent::drawNoteMarker (juce::Graphics& g, int x, int y, int width, int height)
{
    g.fillEllipse ((float) x + (float) width * 0.5f - 2.0f, (float) (y + height - 6), 4.0f, 4.0f);
}
