/*
 * Paints the three grid markers from their public fields: a left-aligned fill for the sequence
 * length, an outlined cell at the playing step, and outlined row bands for held notes.
 */
#include "gui/arp/ArpStepMarkers.h"

StepArpSequenceLengthIndicator::StepArpSequenceLengthIndicator()
{
    setColour (fillColourId, juce::Colour (0xff0f6183));
}

StepArpSequenceLengthIndicator::~StepArpSequenceLengthIndicator() = default;

void StepArpSequenceLengthIndicator::paint (juce::Graphics& g)
{
    g.setColour (findColour (fillColourId, false));
    // The product is taken in 64 bits and clamped. A length of 20 on a 160-pixel bar fills 160,
    // and a negative length fills nothing.
    const int w = (int) juce::jlimit<juce::int64> (0, getWidth(), (juce::int64) length * getWidth() / 16);
    g.fillRect (0, 0, w, getHeight());
}

CurrentStepComponent::~CurrentStepComponent() = default;

void CurrentStepComponent::paint (juce::Graphics& g)
{
    if (!juce::isPositiveAndBelow (step, 16))
        return;
    // Each step advances by the note width plus the gap, scaled: step 3 at width 41, gap 1 and
    // scale 1 starts at x 126.
    const int x = juce::roundToInt (scale * (float) step * (float) (noteWidth + horizontalGap));
    const int w = juce::roundToInt (scale * (float) noteWidth);
    g.setColour (colour);
    g.setOpacity (blockTransparency);
    g.fillRect (x, 0, w, getHeight());
    g.setOpacity (borderTransparency);
    g.drawRect ((float) x, 0.0f, (float) w, (float) getHeight(), (float) borderThickness);
}

ActiveNoteComponent::~ActiveNoteComponent() = default;

void ActiveNoteComponent::resized()
{
    // Integer division: a 100-pixel height over 6 rows gives 16-pixel rows and leaves 4 pixels
    // unpainted at the bottom.
    rowHeight = numRows > 0 ? getHeight() / numRows : 0;
}

void ActiveNoteComponent::paint (juce::Graphics& g)
{
    const int count = juce::jlimit (0, juce::jmax (0, numRows), activeCount);
    // From the bottom, 2 active notes of 6 rows paint rows 4 and 5.
    const int first = fromBottom ? numRows - count : 0;
    for (int i = first; i < first + count; ++i)
    {
        const juce::Rectangle<int> row (0, rowHeight * i, getWidth(), rowHeight);
        g.setColour (colour.withAlpha (blockTransparency));
        g.fillRect (row);
        g.setColour (colour.withAlpha (borderTransparency));
        g.drawRect (row, borderThickness);
    }
}
