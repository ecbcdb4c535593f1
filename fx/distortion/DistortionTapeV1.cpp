/*
 * Implements the tape model's setup and per-frame processing. updateModelCoefficients derives the
 * emphasis shelves, the detector coefficients and the hiss gain from the rate and the parameters,
 * and startCall reads drive, feedback and the LP exponent. processFrame then runs the comb input
 * through emphasis, hiss, arctangent, the level-dependent low-pass and de-emphasis. The level
 * detector and the low-pass corner are updated once per frame, before either channel runs.
 */
#include "fx/distortion/DistortionTapeV1.h"

#include "fx/FxUnitHelpers.h"

#include <cmath>

namespace
{
// Shelf values: +12 dB (de-emphasis) and its mirror, -12 dB (emphasis).
constexpr double deEmphasisShelf = 1.9952624;
constexpr double emphasisShelf = 0.5011872;
// Detector time constants as -2 pi f: about 1.2 ms attack, 30 ms release, 20 ms power window.
constexpr double attackRadians = -5235.988;
constexpr double releaseRadians = -209.43951;
constexpr double powerRadians = -314.15927;
constexpr float openCorner = 20000.0f, lowestCorner = 100.0f;
// Dividing the arctangent by pi/2 keeps the saturated value inside -1 .. 1.
constexpr float halfPi = 1.5707964f;
constexpr float lowestDrive = 1.0e-3f;
} // namespace

DistortionTapeV1::DistortionTapeV1()
    : DistortionModel ("Tape saturation", "Tape recorder emulation", "TAPE",
                       {{{"LP", 0.5f, {}}, {"Hiss", 0.0f, {}}, {"Emph.", 0.3f, {}}}})
{
    noiseRandom.setSeedRandomly();
}

void DistortionTapeV1::reset()
{
    Distortion::reset();
    emphasis.state = {};
    deEmphasis.state = {};
    lowPassState = {};
    levelPower = levelFollower = 0.0f;
    pinkState = {};
}

juce::String DistortionTapeV1::getParameterText (int index, float value) const
{
    if (index == 0)
        return cutoffText (value);
    // Index 0 shows a cut-off, 1 and 2 a percentage, and any other index an empty text.
    return index <= 2 ? percentText (value) : juce::String();
}

void DistortionTapeV1::Biquad::setShelf (double v, double c) noexcept
{
    const double s = std::sqrt (2.0 * v), c2 = c * c;
    const double d = 1.0 + s * c + v * c2;
    b0 = (float) (v * (c2 + s * c + v) / d);
    b1 = (float) (2.0 * v * (v - c2) / d);
    b2 = (float) (v * (c2 - s * c + v) / d);
    a1 = (float) (2.0 * (1.0 - v * c2) / d);
    a2 = (float) ((1.0 - s * c + v * c2) / d);
}

float DistortionTapeV1::cornerExponentFor (float lp) noexcept
{
    // LP 0.5 gives c = 0.5 and an exponent of log10 (20000 / 9000) ≈ 0.347, so a level of 1 (x =
    // 10) yields 9000 Hz.
    const float c = 0.5f * lp + 0.25f;
    return std::log10 (openCorner / (2.0f * c * 9000.0f));
}

float DistortionTapeV1::cornerFor (float level, float exponent) noexcept
{
    // 20 kHz up to a level of -10 dB, 18000 × (0.5 LP + 0.25) Hz at 0 dB, falling further above:
    // fc = 20000 / 10^(L (dB + 10) / 10) = 20000 / (10 level²)^L.
    const float x = 10.0f * level * level;
    // Levels up to 1/√10 (x ≤ 1) leave the corner open; higher levels lower it, but never below
    // 100 Hz.
    return x > 1.0f ? juce::jmax (openCorner / std::pow (x, exponent), lowestCorner) : openCorner;
}

void DistortionTapeV1::updateModelCoefficients()
{
    const double f = FxUnitHelpers::limitBelowNyquist (cubicCutoff (getParameter (2)), sampleRate);
    const double c = 1.0 / std::tan (juce::MathConstants<double>::pi * f / sampleRate);
    deEmphasis.setShelf (deEmphasisShelf, c);
    emphasis.setShelf (emphasisShelf, c);

    // One-pole coefficients exp (-2 pi f / rate): at 48 kHz the attack coefficient is exp (-0.109)
    // ≈ 0.897.
    attackCoefficient = (float) std::exp (attackRadians / sampleRate);
    releaseCoefficient = (float) std::exp (releaseRadians / sampleRate);
    powerCoefficient = (float) std::exp (powerRadians / sampleRate);

    const float hiss = getParameter (1);
    // Hiss maps to -80 .. -30 dB: 1 gives about 0.0316 and 0.5 gives -55 dB, about 0.0018; exactly
    // 0 gives a gain of 0, which makes processFrame skip the noise generator.
    hissGain = hiss != 0.0f ? std::pow (10.0f, (50.0f * hiss - 80.0f) / 20.0f) : 0.0f;

    maxCorner = (float) FxUnitHelpers::limitBelowNyquist (openCorner, sampleRate);
    radiansPerHz = (float) (juce::MathConstants<double>::twoPi / sampleRate);
}

void DistortionTapeV1::startCall() noexcept
{
    callDrive = drive.load (std::memory_order_acquire);
    // Drive 100 (40 dB) gives a makeup of 0.1 (-20 dB); the floor keeps a drive of 0 from dividing
    // by zero.
    makeup = 1.0f / std::sqrt (juce::jmax (callDrive, lowestDrive));
    // The comb gain grows with drive: at drive 1 it is 1.3 times the feedback.
    combGain = (0.3f * callDrive + 1.0f) * feedback.load (std::memory_order_acquire);

    cornerExponent = cornerExponentFor (getParameter (0));
}

float DistortionTapeV1::gaussian (float uniform1, float uniform2) noexcept
{
    // Box-Muller on 1 - uniform1, which lies in (0, 1]: the logarithm never sees 0.
    return std::sqrt (-2.0f * std::log (1.0f - uniform1)) *
           std::cos (juce::MathConstants<float>::twoPi * uniform2);
}

float DistortionTapeV1::nextNoise() noexcept
{
    const float u1 = noiseRandom.nextFloat();
    const float w = gaussian (u1, noiseRandom.nextFloat());

    // Three poles towards pink.
    pinkState[0] = 0.99765f * pinkState[0] + 0.099046f * w;
    pinkState[1] = 0.963f * pinkState[1] + 0.2965164f * w;
    pinkState[2] = 0.57f * pinkState[2] + 1.0526913f * w;
    return (pinkState[0] + pinkState[1] + pinkState[2] + 0.1848f * w) * hissGain;
}

DistortionTapeV1::Frame DistortionTapeV1::processFrame (float left, float right, float delayedLeft,
                                                        float delayedRight) noexcept
{
    const float u[2] = {left * callDrive - combGain * delayedLeft,
                        right * callDrive - combGain * delayedRight};
    // One noise value per frame, added to both channels.
    const float noise = hissGain > 0.0f ? nextNoise() : 0.0f;

    // Detector on the mid signal; the new squared value carries the weight near 1.
    const float mid = 0.5f * (u[0] + u[1]);
    levelPower = mid * mid * powerCoefficient + (1.0f - powerCoefficient) * levelPower;
    const float level = std::sqrt (levelPower);
    // The attack coefficient applies while the level rises above the follower, the release
    // coefficient while it falls.
    const float k = level > levelFollower ? attackCoefficient : releaseCoefficient;
    levelFollower = levelFollower * k + level * (1.0f - k);

    // The level low-pass, first order without pre-warping.
    corner = cornerFor (levelFollower, cornerExponent);
    const float g = radiansPerHz * juce::jmin (corner, maxCorner);
    const float h = 1.0f / (g + 1.0f);
    const float a1 = (g - 1.0f) * h, b0 = g * h;

    float out[2];
    for (size_t c = 0; c < 2; ++c)
    {
        const float saturated = std::atan (emphasis.process (c, u[c]) + noise) / halfPi;
        // Transposed direct form II with b1 = b0: y = b0 x + s, then s = b0 x - a1 y.
        const float y = b0 * saturated + lowPassState[c];
        lowPassState[c] = b0 * saturated - a1 * y;
        out[c] = makeup * deEmphasis.process (c, y);
    }
    return {out[0], out[1]};
}
