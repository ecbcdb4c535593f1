/*
 * Formats glide times: 999.6 rounds to "1000 ms", while 1000 and above switch to seconds.
 */
#include "gui/PortamentoParamSlider.h"

PortamentoParamSlider::~PortamentoParamSlider() = default;

juce::String PortamentoParamSlider::getTextFromValue (double milliseconds)
{
    if (milliseconds >= 1000.0)
        return juce::String (milliseconds / 1000.0, 2) + " s";
    return juce::String (juce::roundToInt (milliseconds)) + " ms";
}
