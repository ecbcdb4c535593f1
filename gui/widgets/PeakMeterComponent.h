#pragma once

#include "core/PeakMeterDSP.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Shows the level of one channel: polls its level follower every 33 ms from the moment it is
    first shown until it is itself made invisible (a hidden parent does not stop it), takes over a
    level only when it moved by more than 0.001, and has its look draw it through
    VireloLookAndFeelMethods. Reads the audio thread's atomics without locks. Message thread. */
class PeakMeterComponent : public juce::Component, public juce::ComponentMovementWatcher, public juce::Timer
{
public:
    enum ColourIds
    {
        backgroundColourId = 0x0A8EFC40,
        meterColourId = 0x0A8EFC41
    };

    class VireloLookAndFeelMethods
    {
    public:
        virtual ~VireloLookAndFeelMethods() = default;
        virtual void drawPeakMeter (juce::Graphics& g, PeakMeterComponent& meter, float level,
                                    float levelDb) = 0;
    };

    explicit PeakMeterComponent (PeakMeterDSP& source);
    ~PeakMeterComponent() override;

    void paint (juce::Graphics& g) override;
    void colourChanged() override;
    void timerCallback() override;

    using juce::ComponentMovementWatcher::componentMovedOrResized;
    using juce::ComponentMovementWatcher::componentVisibilityChanged;
    void componentMovedOrResized (bool, bool) override {}
    void componentPeerChanged() override {}
    void componentVisibilityChanged() override;

    PeakMeterDSP& source;
    float level = 0.0f;
    float levelDb = -60.0f;
    float minimumDb = -60.0f;
    float updateThreshold = 0.001f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeakMeterComponent)
};
