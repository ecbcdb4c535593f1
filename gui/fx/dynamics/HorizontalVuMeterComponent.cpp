/*
 * Shows an AbstractVuMeterDSP level as one frame of a strip the skin supplies. The timer has the
 * meter update its levels and queues a repaint through AsyncUpdater; paint reads the latest level
 * and picks the frame.
 */
#include "gui/fx/dynamics/HorizontalVuMeterComponent.h"

HorizontalVuMeterComponent::HorizontalVuMeterComponent (AbstractVuMeterDSP& meterToShow) : meter (meterToShow)
{
    startTimer (pollIntervalMs);
}

HorizontalVuMeterComponent::~HorizontalVuMeterComponent()
{
    stopTimer();
    // Cancelled so that a queued repaint does not reach a destroyed component.
    cancelPendingUpdate();
}

int HorizontalVuMeterComponent::frameFor (float levelDb) noexcept
{
    if (levelDb >= thresholds[0])
        return 0;
    // Written as a negation so that NaN, which compares false, falls to the empty frame.
    if (!(levelDb >= thresholds.back()))
        return numFrames - 1;
    int frame = 1;
    // Stops at the first threshold the level reaches: -5 dB misses -2 and -4, meets -6 and gives
    // frame 3.
    while (!(levelDb >= thresholds[(size_t) frame]))
        ++frame;
    return frame;
}

void HorizontalVuMeterComponent::mouseDown (const juce::MouseEvent&)
{
    meter.clip.store (false);
    sendChangeMessage();
}

void HorizontalVuMeterComponent::paint (juce::Graphics& g)
{
    const auto& strip = getImage();
    if (!strip.isValid())
        return;
    // The strip's frames are equally wide; a doubled strip is drawn into the same place.
    const int frameWidth = strip.getWidth() / numFrames;
    const int frame = frameFor (meter.levelDb.load());
    g.drawImage (strip, 0, 0, getWidth(), getHeight(), frame * frameWidth, 0, frameWidth, strip.getHeight());
}

void HorizontalVuMeterComponent::timerCallback()
{
    if (!isVisible())
        return;
    meter.updateLevels();
    triggerAsyncUpdate();
}
