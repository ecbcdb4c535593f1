/*
 * Polls a gain through the supplied function on a timer, turns it into a fraction of the
 * component's height and paints a bar of that size hanging from the top.
 */
#include "gui/fx/dynamics/GainReductionBar.h"

#include <cmath>

GainReductionBar::GainReductionBar (std::function<float()> read, juce::Colour barColour, bool clampToUnit)
    : colour (barColour), readGain (std::move (read)), clamp (clampToUnit)
{
    setInterceptsMouseClicks (false, false);
    startTimer (pollIntervalMs);
}

GainReductionBar::~GainReductionBar()
{
    stopTimer();
}

float GainReductionBar::fractionFor (float gain) noexcept
{
    // NaN fails both comparisons and so takes the floor.
    const float db = 20.0f * std::log10 (gain);
    // A gain of 0.1 is -20 dB and fills half the height; a gain of 1 is 0 dB and empty. A gain
    // above 1 gives a negative fraction, which the clamp raises to 0.
    return (gain > 0.0f && db > -100.0f) ? db / fullScaleDb : floorFraction;
}

void GainReductionBar::timerCallback()
{
    float f = fractionFor (readGain());
    if (clamp)
        f = juce::jlimit (0.0f, 1.0f, f);
    // 0 dB gives -0, which equals the stored 0: no repaint.
    if (f == fraction)
        return;
    fraction = f;
    repaint();
}

void GainReductionBar::paint (juce::Graphics& g)
{
    g.setColour (colour);
    g.fillRect (0, 0, getWidth(), juce::roundToInt (fraction * (float) getHeight()));
}
