#pragma once

#include "fx/dynamics/AbstractVuMeterDSP.h"

#include <array>

#include <juce_gui_basics/juce_gui_basics.h>

/** A horizontal segment meter over an AbstractVuMeterDSP: one frame of a thirteen-frame strip
    (frame 0 full, 12 empty), chosen by comparing the level in dB with twelve thresholds. It is
    an image component so that the skin hands it its strip like any picture. Every 100 ms, while
    it is visible, it has the meter convert its level and repaints through its coalescing
    updater. A click clears the meter's clip flag and sends a change message. Message thread. */
class HorizontalVuMeterComponent : public juce::ImageComponent,
                                   public juce::ChangeBroadcaster,
                                   private juce::Timer,
                                   private juce::AsyncUpdater
{
public:
    static constexpr int numFrames = 13;
    static constexpr int pollIntervalMs = 100;
    static constexpr std::array<float, numFrames - 1> thresholds{
        -1.0f, -2.0f, -4.0f, -6.0f, -8.0f, -10.0f, -13.0f, -17.0f, -20.0f, -25.0f, -30.0f, -35.0f};

    explicit HorizontalVuMeterComponent (AbstractVuMeterDSP& meterToShow);
    ~HorizontalVuMeterComponent() override;

    /** The frame for a level in dB; a level that compares false with everything is 12. */
    static int frameFor (float levelDb) noexcept;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    AbstractVuMeterDSP& meter;

private:
    void handleAsyncUpdate() override { repaint(); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HorizontalVuMeterComponent)
};
