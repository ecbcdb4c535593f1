/*
 * The setters store a changed setting and mark the coefficients dirty, and process or
 * getLookaheadSamples re-derives them before use, so settings can be written between blocks
 * without per-sample recomputation. Each sample runs the peak envelope, the gain follower, the
 * gain computer and the smoother on the undelayed input, then scales the delayed output. The block
 * ends with the clip stage.
 */
#include "fx/dynamics/LookaheadLimiter.h"

#include <cmath>

namespace
{
constexpr float attackMs = 0.01f; // in practice instantaneous
constexpr float envelopeReleaseMs = 10.0f;
constexpr float ceiling = 0.99999f; // just below full scale
constexpr float smootherCornerTimesPi = 314.15927f; // pi x 100 Hz
constexpr float softClipThresholdDb = -8.0f;
} // namespace

void LookaheadLimiter::deriveCoefficients() noexcept
{
    const float fs = (float) sampleRate;
    // Each coefficient is exp(-2 pi x 1000 / (fs x ms)): at 44100 Hz a 300 ms release gives about
    // 0.99952, and the 0.01 ms attack about 6.5e-7, an almost immediate jump.
    const float k = (1.0f / fs) * -6.2831855f * 1000.0f;
    attackCoefficient = std::exp (k / attackMs);
    releaseCoefficient = std::exp (k / release.load());
    envelopeReleaseCoefficient = std::exp (k / envelopeReleaseMs);

    const float t = threshold.load();
    thresholdGain = std::pow (10.0f, t / 20.0f);
    inverseThresholdGain = 1.0f / thresholdGain;
    ratio = 0.0f;
    // Make-up that lifts the threshold to just below full scale: at -6 dB it is about 2.0, so a
    // peak held at the threshold leaves near 1.0.
    outputGain = std::pow (10.0f, -t / 20.0f) * ceiling;

    // A bilinear one-pole low-pass at 100 Hz: at 44100 Hz g is about 0.00712, so b0 = b1 is about
    // 0.00707 and a1 about -0.98585.
    const float g = std::tan (smootherCornerTimesPi / fs);
    smootherA1 = (g - 1.0f) / (g + 1.0f);
    smootherB0 = smootherB1 = g / (g + 1.0f);

    const float samples = std::floor (lookahead.load() * fs / 1000.0f);
    // 2.5 ms at 44100 Hz floors to 110 samples; anything reaching the line length is held at 4095,
    // the farthest slot the mask reaches.
    lookaheadSamples = samples >= (float) lineLength ? mask : juce::jmax (0, (int) samples);
    coefficientsDirty = false;
}

void LookaheadLimiter::prepare() noexcept
{
    deriveCoefficients();
    peakEnvelope = gainFollower = 0.0f;
    const float g = std::tan (smootherCornerTimesPi / (float) sampleRate);
    // With a target of 1, y = b0 + state and state = b1 - a1 x y solve to state = 1 / (1 + g), so
    // the first sample gives exactly unity instead of fading in from zero.
    smootherState = 1.0f / (1.0f + g); // the steady state at unity gain
    leftLine.fill (0.0f);
    rightLine.fill (0.0f);
    writePosition = mask;
}

void LookaheadLimiter::setThreshold (float decibels) noexcept
{
    if (!std::isfinite (decibels) || decibels == threshold.load())
        return;
    threshold = decibels;
    softClip = decibels <= softClipThresholdDb;
    coefficientsDirty = true;
}

void LookaheadLimiter::setRelease (float milliseconds) noexcept
{
    if (!(milliseconds > 0.0f) || !std::isfinite (milliseconds) || milliseconds == release.load())
        return;
    release = milliseconds;
    coefficientsDirty = true;
}

void LookaheadLimiter::setLookahead (float milliseconds) noexcept
{
    if (!(milliseconds >= 0.0f) || !std::isfinite (milliseconds) || milliseconds == lookahead.load())
        return;
    lookahead = milliseconds;
    coefficientsDirty = true;
}

void LookaheadLimiter::setSampleRate (double rate) noexcept
{
    if (rate > 0.0 && std::isfinite (rate))
        sampleRate = rate;
    coefficientsDirty = true;
}

void LookaheadLimiter::setEnabled (bool shouldBeEnabled) noexcept
{
    enabled = shouldBeEnabled;
    coefficientsDirty = true;
}

int LookaheadLimiter::getLookaheadSamples() noexcept
{
    if (coefficientsDirty)
        deriveCoefficients();
    return lookaheadSamples;
}

void LookaheadLimiter::process (float* left, float* right, int numSamples) noexcept
{
    if (!enabled)
        return;
    if (coefficientsDirty)
        deriveCoefficients();

    float y = smoothedGain.load (std::memory_order_relaxed);
    for (int i = 0; i < numSamples; ++i)
    {
        // The level of the undelayed input, both channels linked.
        const float peak = juce::jmax (std::abs (left[i]), std::abs (right[i]));
        if (peak > peakEnvelope)
            peakEnvelope = peak;
        else
            peakEnvelope =
                peakEnvelope * envelopeReleaseCoefficient + peak * (1.0f - envelopeReleaseCoefficient);

        const float c = peakEnvelope > gainFollower ? attackCoefficient : releaseCoefficient;
        gainFollower = gainFollower * c + peakEnvelope * (1.0f - c);

        // Above the threshold, (follower / threshold)^(ratio - 1): with the ratio at 0, t / follower.
        const float target = gainFollower < thresholdGain
                                 ? 1.0f
                                 : std::pow (gainFollower * inverseThresholdGain, ratio - 1.0f);

        y = smootherB0 * target + smootherState;
        smootherState = smootherB1 * target - smootherA1 * y;

        // The output is the delayed input: the gain has fallen before the peak leaves the line.
        leftLine[(size_t) writePosition] = left[i];
        rightLine[(size_t) writePosition] = right[i];
        // writePosition counts down, so the sample written lookaheadSamples steps ago sits that
        // many slots above it; a look-ahead of 0 reads the sample just written.
        const auto read = (size_t) ((lookaheadSamples + writePosition) & mask);
        left[i] = leftLine[read] * (outputGain * y);
        right[i] = rightLine[read] * (outputGain * y);
        writePosition = writePosition > 0 ? writePosition - 1 : mask;
    }
    smoothedGain.store (y, std::memory_order_relaxed);

    // Values this small only ever come from a silent input: they settle at zero.
    if (std::abs (peakEnvelope) < 1.0e-15f)
        peakEnvelope = 0.0f;
    if (std::abs (gainFollower) < 1.0e-15f)
        gainFollower = 0.0f;

    // Runs after the gain, so tanh shapes every sample, while the hard clip only changes samples
    // beyond +-1.
    for (auto* channel : {left, right})
        for (int i = 0; i < numSamples; ++i)
            channel[i] = softClip ? std::tanh (channel[i]) : juce::jlimit (-1.0f, 1.0f, channel[i]);
}
