#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

/** A stereo peak limiter and clipper. It delays the signal by a settable look-ahead, follows a
    stereo-linked peak envelope of the undelayed input, turns it into a gain (an infinite ratio
    above the threshold), smooths that gain with a 100 Hz one-pole, applies a make-up gain that
    puts the threshold at full scale, and ends each block with a hard clip at +-1 or a tanh.
    A plain value its owner embeds: the owner gives its settings, prepares it and calls process
    on the audio thread. The smoothed gain is published for a gain-reduction meter. Allocates
    nothing. */
class LookaheadLimiter
{
public:
    static constexpr int lineLength = 4096;

    /** Re-derives the coefficients, clears the follower, the smoother (to unity gain) and the
        delay lines. The published gain keeps its last value. */
    void prepare() noexcept;

    /** Changes the threshold (dB); a changed one also turns soft clipping on at -8 dB and below. A
        value that is not a number is ignored. */
    void setThreshold (float decibels) noexcept;
    void setRelease (float milliseconds) noexcept;
    void setLookahead (float milliseconds) noexcept;
    void setSoftClip (bool shouldSoftClip) noexcept { softClip = shouldSoftClip; }
    /** A rate that is not a positive number keeps the previous one. */
    void setSampleRate (double rate) noexcept;
    /** process does nothing at all while disabled. */
    void setEnabled (bool shouldBeEnabled) noexcept;

    /** The look-ahead in samples (0 .. 4095), re-deriving the coefficients when a setting changed. */
    int getLookaheadSamples() noexcept;

    /** Limits both channels in place. */
    void process (float* left, float* right, int numSamples) noexcept;

    float getThreshold() const noexcept { return threshold.load(); }
    float getRelease() const noexcept { return release.load(); }
    float getLookahead() const noexcept { return lookahead.load(); }
    bool isSoftClipping() const noexcept { return softClip; }
    bool isEnabled() const noexcept { return enabled; }
    double getSampleRate() const noexcept { return sampleRate; }
    /** The gain applied to the last sample (1 = no reduction), for meters on any thread. */
    float getSmoothedGain() const noexcept { return smoothedGain.load (std::memory_order_relaxed); }

private:
    static constexpr int mask = lineLength - 1;

    void deriveCoefficients() noexcept;

    double sampleRate = 44100.0;
    bool coefficientsDirty = true;
    bool enabled = false;
    std::atomic<float> release{300.0f}, threshold{-2.0f}, lookahead{2.5f};
    float attackCoefficient = 0.0f, releaseCoefficient = 0.0f, envelopeReleaseCoefficient = 0.0f;
    float thresholdGain = 1.0f, inverseThresholdGain = 1.0f, ratio = 0.0f;
    float peakEnvelope = 0.0f, gainFollower = 0.0f, outputGain = 1.0f;
    bool softClip = false;
    float smootherA1 = 0.0f, smootherB0 = 0.0f, smootherB1 = 0.0f, smootherState = 0.0f;
    std::atomic<float> smoothedGain{1.0f};
    std::array<float, lineLength> leftLine{}, rightLine{};
    int lookaheadSamples = 0;
    int writePosition = mask;
};
