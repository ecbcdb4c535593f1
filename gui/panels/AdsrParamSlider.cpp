/*
 * Turns an envelope time in seconds into its fader text; a non-finite time shows as 0. In
 * milliseconds-only mode 0.0005 gives "0.5000 ms" and 0.25 gives "250 ms"; otherwise 0.25 gives
 * "0.25" with the suffix and 0.05 gives "50.00 ms".
 */
#include "gui/panels/AdsrParamSlider.h"

#include <cmath>

namespace
{
constexpr double millisecond = 0.001, secondsFrom = 0.1;
} // namespace

AdsrParamSlider::AdsrParamSlider (PluginParameter* p, juce::UndoManager* um, bool msOnly)
    : ParamSlider (p, LinearVertical, NoTextBox, um), millisecondsOnly (msOnly)
{
}

juce::String AdsrParamSlider::getTextFromValue (double seconds)
{
    if (!std::isfinite (seconds))
        seconds = 0.0;
    if (millisecondsOnly)
    {
        // Below a millisecond the fraction matters; above it whole milliseconds read best.
        if (seconds < millisecond)
            return juce::String (seconds * 1000.0, 4) + " ms";
        return juce::String ((juce::int64) std::nearbyint (seconds * 1000.0)) + " ms";
    }
    if (seconds > secondsFrom)
        return juce::String (seconds, 2) + " " + getTextValueSuffix();
    return juce::String (seconds * 1000.0, 2) + " ms";
}
