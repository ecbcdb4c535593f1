#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A gain-reduction bar: every 33 ms it reads a linear gain published by the audio thread (1 = no
    reduction) and hangs a bar from its top edge, one full height per 40 dB of reduction. A gain
    that is not above 0, not a number, or at or below -100 dB shows as 2.5 heights (clipped to the
    component). It repaints only when the fraction changes, lets clicks through and draws nothing
    else. Message thread; the gain is read through one atomic load. */
class GainReductionBar : public juce::Component, private juce::Timer
{
public:
    static constexpr int pollIntervalMs = 33;
    /** The compressor's and the limiter's bar. */
    static constexpr juce::uint32 singleBandColour = 0xff417787;
    static constexpr float fullScaleDb = -40.0f, floorFraction = 2.5f;

    /** readGain returns the published gain; with clampToUnit the fraction is kept within 0 .. 1. */
    GainReductionBar (std::function<float()> readGain, juce::Colour barColour, bool clampToUnit);
    ~GainReductionBar() override;

    /** The fraction of the height a gain shows (unclamped). */
    static float fractionFor (float gain) noexcept;

    void paint (juce::Graphics& g) override;
    /** One poll: reads the gain and repaints when the fraction changed. */
    void timerCallback() override;

    float getFraction() const noexcept { return fraction; }

    const juce::Colour colour;

private:
    std::function<float()> readGain;
    const bool clamp;
    float fraction = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GainReductionBar)
};
