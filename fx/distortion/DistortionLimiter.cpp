/*
 * Limits a stereo pair with one shared gain. processFrame runs the larger signed channel, less the
 * mean comb feedback, through a side-chain filter, holds its peak with about a 10 ms decay,
 * follows that with attack and release, and divides the threshold by the followed level; a
 * low-pass smooths that gain before it scales each driven channel ahead of a clip at ±1.
 * updateModelCoefficients ties the threshold, input gain and feedback gain to the drive.
 */
#include "fx/distortion/DistortionLimiter.h"

#include <cmath>

namespace
{
constexpr double gainSmootherHz = 100.0;
constexpr float sideChainHighPassSpan = 4980.0f;
constexpr float peakDecayMs = 10.0f;
constexpr float combScale = 1.99f;
// Just under unity, so a signal at full scale stays inside the clip.
constexpr float unityBelow = 0.99999f;
constexpr float lowestDrive = 1.0e-3f;

float attackMs (float v) noexcept
{
    return v * v * v * 9.99f + 0.01f;
}

float releaseMs (float v) noexcept
{
    // The follower uses the 2.2 factor; the default 0.2 gives 53.6 × 2.2 = 117.92 ms here, while
    // getParameterText shows the 53.60 ms before it.
    return (v * v * v * 450.0f + 50.0f) * 2.2f;
}
} // namespace

DistortionLimiter::DistortionLimiter()
    : DistortionModel ("Limiter", "Miscanellous", "LIMT",
                       {{{"Lookahead", 0.0f, {}}, {"SideTone", 0.5f, {}}, {"Release", 0.2f, {}}}})
{
}

void DistortionLimiter::reset()
{
    Distortion::reset();
    peakLevel = levelFollower = gainState = sideChainState = 0.0f;
}

juce::String DistortionLimiter::getParameterText (int index, float value) const
{
    const float cube = value * value * value;
    if (index == 0)
        return juce::String (cube * 4.99f + 0.01f, 3) + " ms";
    if (index == 1)
        return juce::String (value * 200.0f - 100.0f, 2) + "%";
    return juce::String (cube * 450.0f + 50.0f, 2) + " ms";
}

juce::String DistortionLimiter::getDecibelText (float value) const
{
    // A value of 1 reads 10 dB and 0.1 reads 30 dB.
    return juce::String (-20.0f * std::log10 (value) + 10.0f, 1) + " dB";
}

void DistortionLimiter::updateModelCoefficients()
{
    const float w = (float) (-juce::MathConstants<double>::twoPi * 1000.0 / sampleRate);
    attackCoefficient = std::exp (w / attackMs (getParameter (0)));
    releaseCoefficient = std::exp (w / releaseMs (getParameter (2)));
    peakDecayCoefficient = std::exp (w / peakDecayMs);

    const float g = juce::jmax (drive.load (std::memory_order_acquire), lowestDrive);
    // The side chain sees the undriven input, so the gain pulls level × drive down to 1: drive 4,
    // followed level 0.5, gain 0.25 / 0.5 = 0.5, and 0.5 × 4 × 0.5 = 1.
    threshold = 1.0f / g;
    inputGain = g * unityBelow;
    feedbackGain = std::sqrt (g) * unityBelow;

    gainSmoother.setLowPass (gainSmootherHz, sampleRate);
    sideChain.setTone (getParameter (1), sampleRate, sideChainHighPassSpan);
}

void DistortionLimiter::startCall() noexcept
{
    // No cap here: feedback 0.5 gives 0.995.
    combFactor = combScale * feedback.load (std::memory_order_acquire);
}

DistortionLimiter::Frame DistortionLimiter::processFrame (float left, float right, float delayedLeft,
                                                          float delayedRight) noexcept
{
    const float fb[2] = {combFactor * delayedLeft, combFactor * delayedRight};

    // The larger signed input drives the side chain.
    const float x = juce::jmax (left, right) - 0.5f * (fb[0] + fb[1]);
    float a = std::abs (sideChain.process (x, sideChainState));
    // A rising peak is taken at once; a falling one only pulls the held value down gradually.
    if (a <= peakLevel)
        a = peakLevel * peakDecayCoefficient + a * (1.0f - peakDecayCoefficient);
    peakLevel = a;

    const float k = a > levelFollower ? attackCoefficient : releaseCoefficient;
    levelFollower = levelFollower * k + a * (1.0f - k);
    const float gain = levelFollower < threshold ? 1.0f : threshold / levelFollower;
    const float smoothed = gainSmoother.process (gain, gainState);

    // The clip catches overshoot while the smoothed gain is still catching up with a fast peak.
    return {juce::jlimit (-1.0f, 1.0f, smoothed * (left * inputGain - fb[0] * feedbackGain)),
            juce::jlimit (-1.0f, 1.0f, smoothed * (right * inputGain - fb[1] * feedbackGain))};
}
