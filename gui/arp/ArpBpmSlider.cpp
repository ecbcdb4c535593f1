/*
 * Rounds the tempo to whole values only while it is dragged.
 */
#include "gui/arp/ArpBpmSlider.h"

ArpBpmSlider::~ArpBpmSlider() = default;

double ArpBpmSlider::snapValue (double attemptedValue, juce::Slider::DragMode dragMode)
{
    if (dragMode == juce::Slider::notDragging)
        return attemptedValue;
    return (double) juce::roundToInt (attemptedValue);
}
