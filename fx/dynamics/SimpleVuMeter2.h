#pragma once

#include "fx/dynamics/AbstractVuMeterDSP.h"

/** A level follower with an instant attack and a 50 Hz release and a sticky clip flag; its level
    is handed to the message thread every handOverInterval + 1 samples. */
class SimpleVuMeter2 final : public AbstractVuMeterDSP
{
public:
    void setSampleRate (double rate) override;
    void reset() override;
    void updateLevels() override;
    void processBlock (const float* data, int numSamples) override;
    void processSample (float x) override
    {
        if (enabled)
            feed (x);
    }

    float getFollower() const noexcept { return follower; }
    float getReleaseCoefficient() const noexcept { return releaseCoefficient; }
    float getHandedOverLevel() const noexcept { return handedOverLevel.load(); }

private:
    void feed (float x) noexcept;

    float attackCoefficient = 0.0f, releaseCoefficient = 0.0f;
    float follower = 0.0f;
    std::atomic<float> handedOverLevel{0.0f};
};
