#pragma once

#include "fx/Effects.h"

#include <atomic>
#include <vector>

/** The bus compressor model, a feedback design: the detector looks at the input times the
    compressor's own smoothed gain of the sample before. The rectified detector signal passes a
    first-order high-pass and a wide presence bell and becomes decibels; a hard-knee gain computer
    with a warmth factor gives a target reduction that an attack/release follower (two with auto
    release) tracks; a 100 Hz one-pole smooths the gain, the make-up is applied after the
    feedback tap. An auto-pump can add a synthetic kick, played from every beat of the host's
    transport, into the detector. */
class EffectCompressorGSSL final : public Effects
{
public:
    enum ParameterIndex
    {
        thresholdIndex = 0,
        ratioIndex = 1,
        attackIndex = 2,
        releaseIndex = 3,
        makeupIndex = 4,
        autoReleaseIndex = 5,
        highpassIndex = 6,
        dryIndex = 7,
        warmthIndex = 8,
        autoPumpIndex = 9
    };

    EffectCompressorGSSL();

    /** Builds the kick table when the rate changed (its only allocation), then resets. */
    void setSampleRate (double rate) override;
    void reset() override;
    void processMono (float* data, int numSamples, const HostPosition* position) override;
    void processStereo (float* left, float* right, int numSamples, const HostPosition* position,
                        bool monoInput) override;
    void updateCoefficients() override;

    /** The smoothed gain of the latest sample without the make-up (1 = no reduction); read by
        the gain-reduction meter on the message thread. */
    float getDetectorGain() const noexcept { return detectorGain.load (std::memory_order_relaxed); }
    float getGainReductionDb() const noexcept { return gainReductionDb; }
    const std::vector<float>& getPumpTable() const noexcept { return pumpTable; }

private:
    void buildPumpTable();
    /** The kick's read position at the start of a call: the samples since the last beat. */
    int pumpStart (const HostPosition* position) const noexcept;
    /** One sample of the detector, the gain computer and the smoothers: the factor for the audio. */
    float step (float detectorInput, float kick) noexcept;
    void flushStates() noexcept;

    float attackCoeff = 0.0f, releaseCoeff = 0.0f, fastAttackCoeff = 0.0f, fastReleaseCoeff = 0.0f;
    float thresholdDb = 0.0f, slope = 0.0f;
    float autoReleaseSlow = 0.0f, autoReleaseFast = 0.0f, gainReductionDb = 0.0f;
    float dryGain = 0.0f, makeupDb = 0.0f;
    float gainSmoothA1 = 0.0f, gainSmoothB0 = 0.0f, gainSmoothB1 = 0.0f;
    float gainSmoothState = 1.0f, outputSmoothState = 1.0f;
    float hpA1 = 0.0f, hpB0 = 0.0f, hpB1 = 0.0f, hpState = 0.0f;
    float bellA1 = 0.0f, bellA2 = 0.0f, bellB0 = 0.0f, bellB1 = 0.0f, bellB2 = 0.0f;
    float bellState1 = 0.0f, bellState2 = 0.0f;
    std::atomic<float> detectorGain{1.0f};
    float warmthFactor = 1.0f;
    std::vector<float> pumpTable;
    int pumpLength = 0;
    float pumpAmount = 0.0f;
    bool autoRelease = false, playing = false;
    int pumpIndex = 0;
};
