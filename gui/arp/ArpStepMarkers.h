#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The markers the arpeggiator page draws over its grid; the page sets their values and the skin
// their look. Message thread.

/** How much of the shown bar lies within the sequence: value/16 of the width, from the left. */
class StepArpSequenceLengthIndicator : public juce::Component
{
public:
    static constexpr int fillColourId = 0x200210;

    StepArpSequenceLengthIndicator();
    ~StepArpSequenceLengthIndicator() override;
    void paint (juce::Graphics& g) override;

    int length = 0;
};

/** The playing step's cell within the shown bar; any step outside 0 .. 15 draws nothing. */
class CurrentStepComponent : public juce::Component
{
public:
    CurrentStepComponent() = default;
    ~CurrentStepComponent() override;
    void paint (juce::Graphics& g) override;
    void resized() override {}

    int step = 0;
    float blockTransparency = 0.0f;
    int borderThickness = 1;
    float borderTransparency = 0.0f;
    float scale = 1.0f;
    int noteWidth = 41;
    juce::Colour colour{juce::Colours::white};
    int horizontalGap = 1;
};

/** One row mark per held key, from the top, or from the bottom when the note order plays the
    lowest rows first. */
class ActiveNoteComponent : public juce::Component
{
public:
    ActiveNoteComponent() = default;
    ~ActiveNoteComponent() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    int numRows = 6;
    float blockTransparency = 0.0f;
    int borderThickness = 0;
    float borderTransparency = 0.0f;
    int activeCount = 0;
    bool fromBottom = false;
    int rowHeight = 0;
    juce::Colour colour{juce::Colours::white};
};
