#pragma once

#include "gui/widgets/VireloKeyboardComponent.h"

/** The chord page's input keyboard: a click plays the key into its state (the device takes it as
    the input note); it shows the current input note or the root as held and a small dot on every
    input note that has a chord. Message thread. */
class InputMidiKeyBoardComponent : public VireloKeyboardComponent
{
public:
    using VireloKeyboardComponent::VireloKeyboardComponent;
    ~InputMidiKeyBoardComponent() override;

    void drawWhiteNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                        juce::Colour lineColour, juce::Colour textColour) override;
    void drawBlackNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                        juce::Colour fillColour) override;
    /** A 4 x 4 dot centred 4 pixels above the key's bottom edge. */
    void drawNoteMarker (juce::Graphics& g, int x, int y, int width, int height) override;

    int highlightedNote = -1;
};
