/*
 * updateModelCoefficients turns Depth into a bit-clearing step, Rate into a hold period and Tone
 * into the filter. startCall fixes the drive, the doubled feedback and the bit mask for the whole
 * call. processFrame then limits, quantises, holds, bends, holds again and tone-filters each
 * frame. Each channel has its own held values and filter state, but both channels share the
 * counters.
 */
#include "fx/distortion/DistortionBitCrusher.h"

#include <cmath>

namespace
{
constexpr float fullScale = 32767.0f;
constexpr float inverseFullScale = 3.051851e-05f; // 1 / 32767

juce::StringArray depthNames()
{
    juce::StringArray names;
    // This makes fifteen names, with index 0 being 16 bits, the same count as numDepths.
    for (int bits = 16; bits >= 2; --bits)
        names.add (juce::String (bits) + " bits");
    return names;
}

/** -1 .. 1; NaN gives -1. */
float hardLimit (float u) noexcept
{
    return u > -1.0f ? (u < 1.0f ? u : 1.0f) : -1.0f;
}
} // namespace

DistortionBitCrusher::DistortionBitCrusher()
    : DistortionModel ("Bit Crusher", "Static Waveshaping", "BITC",
                       {{{"Depth", 0.0f, depthNames()}, {"Tone", 0.5f, {}}, {"Rate", 0.0f, {}}}})
{
}

void DistortionBitCrusher::reset()
{
    Distortion::reset();
    depthHoldCounter = rateCounter = 0;
    heldSample[0] = heldSample[1] = rateHeld[0] = rateHeld[1] = 0.0f;
    toneState[0] = toneState[1] = 0.0f;
}

juce::String DistortionBitCrusher::getParameterText (int index, float value) const
{
    return index == 0 ? choiceText (0, value) : percentText (value);
}

void DistortionBitCrusher::updateModelCoefficients()
{
    const float depth = getParameter (0);
    const float rate = getParameter (2);
    // Depth 0.5 gives floor (7) = 7, which keeps 9 bits.
    depthIndex = juce::jlimit (0, numDepths - 1, (int) std::floor (depth * (float) (numDepths - 1)));
    // Squared, so the low end is finer: Rate 0 gives 1 (no hold), 0.5 gives floor (49.75) + 1 =
    // 50, and 1 gives 200.
    ratePeriod =
        juce::jlimit (1, maxRatePeriod, (int) std::floor (rate * rate * (float) (maxRatePeriod - 1)) + 1);
    tone.setTone (getParameter (1), sampleRate);
}

void DistortionBitCrusher::startCall() noexcept
{
    callDrive = drive.load (std::memory_order_acquire);
    combFactor = 2.0f * feedback.load (std::memory_order_acquire);
    // Clearing the low depthIndex bits of the two's-complement code: 16 - depthIndex bits remain.
    mask = (int) (~0u << depthIndex);
}

float DistortionBitCrusher::quantise (float u) const noexcept
{
    // The cast truncates toward zero before the mask clears bits. With depthIndex 4, 0.5 becomes
    // 16383, then 16368 after the mask, about 0.4995.
    return (float) (((int) (u * fullScale)) & mask) * inverseFullScale;
}

DistortionBitCrusher::Frame DistortionBitCrusher::processFrame (float left, float right, float delayedLeft,
                                                                float delayedRight) noexcept
{
    const float u[2] = {hardLimit (left * callDrive - combFactor * delayedLeft),
                        hardLimit (right * callDrive - combFactor * delayedRight)};
    float v[2];

    // Depth 0 skips quantising and holding, and bends the signal once rather than twice.
    if (depthIndex <= 0)
    {
        v[0] = softCurve (u[0]);
        v[1] = softCurve (u[1]);
    }
    else
    {
        // A new code every depthIndex + 1 frames: fewer bits, longer holds.
        if (depthHoldCounter++ >= depthIndex)
        {
            // After a reset the counter starts at 0, so the first depthIndex frames still play the
            // held 0.
            depthHoldCounter = 0;
            heldSample[0] = quantise (u[0]);
            heldSample[1] = quantise (u[1]);
        }
        v[0] = softCurve (softCurve (heldSample[0]));
        v[1] = softCurve (softCurve (heldSample[1]));
    }

    // With ratePeriod 1 every frame refreshes and v passes unchanged; with 50, only every 50th
    // frame takes a new value.
    if (++rateCounter >= ratePeriod)
    {
        rateCounter = 0;
        rateHeld[0] = v[0];
        rateHeld[1] = v[1];
    }
    else
    {
        v[0] = rateHeld[0];
        v[1] = rateHeld[1];
    }

    return {tone.process (v[0], toneState[0]), tone.process (v[1], toneState[1])};
}
