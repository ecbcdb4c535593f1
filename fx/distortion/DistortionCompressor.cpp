/*
 * Compresses a stereo pair with one gain shared by both channels. processFrame subtracts the
 * comb's delayed samples, takes the magnitude of the channels' mean, smooths its square, follows
 * that with separate attack and release coefficients, and turns the excess over the threshold into
 * a gain that a low-pass smooths before it scales both channels. updateModelCoefficients derives
 * the coefficients, threshold, slope and makeup from the drive and the three parameters, and
 * startCall fixes the comb factor once per call.
 */
#include "fx/distortion/DistortionCompressor.h"

#include "fx/dynamics/AbstractVuMeterDSP.h"

#include <cmath>

namespace
{
constexpr double gainSmootherHz = 100.0;
constexpr float detectorMs = 20.0f;
constexpr float combScale = 1.99f;
// The gain never exceeds 1, so a loop factor below 1 keeps the comb from growing without bound.
constexpr float maxCombFactor = 0.99f;
constexpr float thresholdRangeDb = 40.0f;
constexpr float lowestDrive = 1.0e-3f;

// Cubic map of 0 .. 1 to a ratio of 1 .. 20: 0.5 gives 0.125 × 19 + 1 = 3.375.
float ratioFor (float v) noexcept
{
    return v * v * v * 19.0f + 1.0f;
}

float releaseMs (float v) noexcept
{
    // 100 ms .. 4 s; the default 0.2 gives 0.008 × 3900 + 100 = 131.2 ms.
    return v * v * v * 3900.0f + 100.0f;
}

float attackMs (float v) noexcept
{
    return v * v * v * 29.9f + 0.1f;
}
} // namespace

DistortionCompressor::DistortionCompressor()
    : DistortionModel ("Compression", "Miscanellous", "COMP",
                       {{{"Ratio", 0.0f, {}}, {"Release", 0.2f, {}}, {"Attack", 0.0f, {}}}})
{
}

void DistortionCompressor::reset()
{
    Distortion::reset();
    levelPower = levelFollower = gainState = 0.0f;
}

juce::String DistortionCompressor::getParameterText (int index, float value) const
{
    if (index == 0)
        return juce::String (ratioFor (value), 2) + ":1";
    if (index == 1)
        return juce::String (releaseMs (value) / 1000.0f, 2) + " s";
    return juce::String (attackMs (value), 2) + " ms";
}

juce::String DistortionCompressor::getDecibelText (float value) const
{
    return juce::String (thresholdRangeDb * value - 30.0f, 1) + " dB";
}

void DistortionCompressor::updateModelCoefficients()
{
    // With w = -2π·1000 / rate, exp (w / ms) is the one-pole coefficient for a time constant in
    // ms: at 48 kHz the 20 ms detector gives exp (-0.1309 / 20) ≈ 0.9935.
    const float w = (float) (-juce::MathConstants<double>::twoPi * 1000.0 / sampleRate);
    attackCoefficient = std::exp (w / attackMs (getParameter (2)));
    releaseCoefficient = std::exp (w / releaseMs (getParameter (1)));
    detectorCoefficient = std::exp (w / detectorMs);

    // The floor keeps log10 finite: a drive of 0 reads as 1e-3, a threshold of -100 dB.
    const float g = juce::jmax (drive.load (std::memory_order_acquire), lowestDrive);
    // A drive of 1 gives -40 dB, a squared threshold of 1e-4; a drive of 100 gives 0 dB, a
    // threshold of 1.
    const float thresholdDb = 20.0f * std::log10 (g) - thresholdRangeDb;
    threshold = std::pow (10.0f, thresholdDb / 10.0f); // a squared level
    inverseThreshold = 1.0f / threshold;
    slope = 1.0f / ratioFor (getParameter (0));
    // Half the gain reduction a 0 dB level would receive.
    makeupGain = std::pow (10.0f, (1.0f - slope) * thresholdDb / -thresholdRangeDb);

    gainSmoother.setLowPass (gainSmootherHz, sampleRate);
}

void DistortionCompressor::startCall() noexcept
{
    // Feedback 0.3 gives 0.597; feedback 0.5 would give 0.995 and is held at 0.99.
    combFactor = juce::jmin (combScale * feedback.load (std::memory_order_acquire), maxCombFactor);
}

DistortionCompressor::Frame DistortionCompressor::processFrame (float left, float right, float delayedLeft,
                                                                float delayedRight) noexcept
{
    const float in[2] = {left - combFactor * delayedLeft, right - combFactor * delayedRight};
    // Opposite-phase channels cancel here, so such a signal reads as silence and is never
    // compressed.
    const float d = std::abs (0.5f * (in[0] + in[1]));

    // The new squared value carries the weight near 1.
    levelPower = (1.0f - detectorCoefficient) * levelPower + detectorCoefficient * d * d;
    const float k = levelPower > levelFollower ? attackCoefficient : releaseCoefficient;
    levelFollower = levelFollower * k + levelPower * (1.0f - k);

    // Amplitude gain of a ratio-R compressor above the threshold, on squared levels.
    const float gain =
        levelFollower < threshold ? 1.0f : std::pow (levelFollower * inverseThreshold, (slope - 1.0f) * 0.5f);
    const float smoothed = gainSmoother.process (gain, gainState);
    // The meter receives the gain, not the signal level.
    if (levelMeter != nullptr)
        levelMeter->processSample (smoothed);
    // The makeup stays out of this value; wetScale applies it between the comb line and the
    // output.
    return {smoothed * in[0], smoothed * in[1]};
}
