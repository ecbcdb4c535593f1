#pragma once

#include <atomic>

/** The stereo-linked compressor of one band of the multiband dynamics unit ("Multi Comp."): a
    mean-square detector on the mid signal, an attack/release follower, a power-law gain above
    the threshold, a 100 Hz one-pole smoother on the gain, one gain for both channels. The unit
    sets it once per block on the audio thread; the editor reads getGain on its timer. */
class BandCompressor
{
public:
    void setSampleRate (double rate) noexcept;
    void setThreshold (float decibels) noexcept;
    void setRatio (float ratio) noexcept;
    void setAttack (float milliseconds) noexcept;
    void setRelease (float milliseconds) noexcept;

    /** Detector and follower to 0, the smoother to 1. */
    void reset() noexcept;
    /** Compresses both channels in place with one common gain. */
    void process (float* left, float* right, int numSamples) noexcept;

    /** The last static gain, linear (1 = no reduction); any thread. */
    float getGain() const noexcept { return gain.load (std::memory_order_relaxed); }

    float getDetectorCoefficient() const noexcept { return detectorCoeff; }

private:
    void updateCoefficients() noexcept;

    double sampleRate = 0.0;
    bool dirty = false;
    float thresholdDb = 0.0f, ratio = 1.0f, attackMs = 1.0f, releaseMs = 200.0f;
    float attackCoeff = 0.0f, releaseCoeff = 0.0f, detectorCoeff = 0.0f;
    float thresholdPower = 0.0f, inverseThresholdPower = 0.0f, inverseRatio = 0.0f;
    float detector = 0.0f, envelope = 0.0f;
    std::atomic<float> gain{1.0f};
    float a1 = 0.0f, b0 = 0.0f, b1 = 0.0f, smootherState = 0.0f;
};
