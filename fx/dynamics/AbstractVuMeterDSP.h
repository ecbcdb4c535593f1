#pragma once

#include <atomic>

/** The audio side of a level meter: the audio thread feeds it samples, a meter's timer on the
    message thread asks it for its level in decibels. Feeding does nothing until a sample rate is
    set. The level and the clip flag cross threads as atomics: the audio thread sets the flag,
    a reader clears it. */
class AbstractVuMeterDSP
{
public:
    static constexpr float silentDb = -200.0f;

    virtual ~AbstractVuMeterDSP() = default;

    /** Stores the rate and enables feeding. */
    virtual void setSampleRate (double rate)
    {
        sampleRate = (float) rate;
        enabled = rate > 0.0;
    }
    /** Clears the level (not the clip flag). */
    virtual void reset() = 0;
    /** Message thread: turns the level handed over last into decibels. */
    virtual void updateLevels() = 0;
    virtual void processBlock (const float* data, int numSamples) = 0;
    virtual void processSample (float x) = 0;

    /** Set when a fed sample's magnitude exceeds 1; stays set until a reader clears it. */
    std::atomic<bool> clip{false};
    std::atomic<float> levelDb{silentDb};
    bool enabled = false;
    int sampleCounter = 0;
    /** Samples between hand-overs, set by the owner. */
    int handOverInterval = 128;
    float sampleRate = 0.0f;
};
