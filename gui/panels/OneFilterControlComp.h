#pragma once

#include "gui/panels/EqNumberBox.h"

#include <array>
#include <functional>

/** The value boxes of one equaliser band, each under its caption: frequency (20 Hz to 20 kHz),
    gain (±15 dB) and Q (0.5 to 25). An edit is reported at once, from the box's own change
    handler, with the column it came from; a drag also reports its start and end. Message thread. */
class OneFilterControlComp : public juce::Component, public juce::Slider::Listener
{
public:
    enum Column
    {
        frequencyColumn,
        gainColumn,
        qColumn,
        numColumns
    };

    OneFilterControlComp();
    ~OneFilterControlComp() override;

    void resized() override;
    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragStarted (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;

    /** Captions and boxes in the colour. */
    void setColours (juce::Colour colour);

    juce::Slider& box (Column column) { return boxes[(size_t) column].slider; }

    /** An edit of one box: its column and new value, and whether a drag is under way. */
    std::function<void (Column, double value, bool dragging)> onEdit;
    /** A drag on a box begins (true) or ends (false). */
    std::function<void (Column, bool starts)> onDrag;

    std::array<juce::Label, numColumns> captions;
    std::array<EqNumberBox, numColumns> boxes;

private:
    Column columnOf (const juce::Slider* slider) const;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OneFilterControlComp)
};
