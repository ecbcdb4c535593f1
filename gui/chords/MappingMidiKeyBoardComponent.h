#pragma once

#include "gui/widgets/VireloKeyboardComponent.h"

/** The chord page's chord keyboard: shows the chord being edited (selectedNotes) and the keys
    its keyboard state holds as held keys; a click adds a key to the chord or takes it out, in
    click order. It plays nothing: no hover, no glissando, no notes into its state. Message
    thread. */
class MappingMidiKeyBoardComponent : public VireloKeyboardComponent
{
public:
    using VireloKeyboardComponent::VireloKeyboardComponent;
    ~MappingMidiKeyBoardComponent() override;

    void mouseMove (const juce::MouseEvent&) override {}
    void mouseEnter (const juce::MouseEvent&) override {}
    void mouseExit (const juce::MouseEvent&) override {}
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent& e) override;

    void drawWhiteNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                        juce::Colour lineColour, juce::Colour textColour) override;
    void drawBlackNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                        juce::Colour fillColour) override;

    juce::Array<int> selectedNotes;
    int lastToggledNote = -1;

private:
    void repaintNote (int note);
};
