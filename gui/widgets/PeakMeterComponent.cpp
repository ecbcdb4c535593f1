/*
 * Polls a PeakMeterDSP on a timer that starts and stops with the meter's own visibility. Each peak
 * is converted to decibels with a floor at minimumDb, and the meter repaints only when the level
 * moved.
 */
#include "gui/widgets/PeakMeterComponent.h"

#include <cmath>

PeakMeterComponent::PeakMeterComponent (PeakMeterDSP& meterSource)
    : juce::ComponentMovementWatcher (this), source (meterSource)
{
    // Clicks pass through the meter to whatever lies beneath it.
    setInterceptsMouseClicks (false, false);
}

PeakMeterComponent::~PeakMeterComponent()
{
    stopTimer();
}

void PeakMeterComponent::paint (juce::Graphics& g)
{
    if (auto* look = dynamic_cast<VireloLookAndFeelMethods*> (&getLookAndFeel()))
        look->drawPeakMeter (g, *this, level, levelDb);
}

void PeakMeterComponent::colourChanged()
{
    // Opaque only at full background alpha, so the framework may skip painting what lies behind.
    setOpaque (findColour (backgroundColourId, false).getAlpha() == 0xff);
}

void PeakMeterComponent::timerCallback()
{
    float x = source.readAndReset();
    if (!std::isfinite (x))
        x = 0.0f;
    if (std::abs (level - x) <= updateThreshold)
        return;

    level = x;
    // For example, 0.5 gives about -6.02 dB and 0.0001 gives -80, floored to -60; zero or less
    // takes minimumDb, which avoids log10 of zero.
    const float d = x > 0.0f ? 20.0f * std::log10 (x) : minimumDb;
    levelDb = d > minimumDb ? d : minimumDb;
    repaint();
}

void PeakMeterComponent::componentVisibilityChanged()
{
    if (isVisible())
    {
        // A newly shown meter takes a reading at once instead of waiting one tick.
        timerCallback();
        startTimer (33);
    }
    else
    {
        stopTimer();
    }
}
