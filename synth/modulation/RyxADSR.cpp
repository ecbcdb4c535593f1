/*
 * Renders an attack, hold, decay, sustain and release envelope for a voice's block. computeBlock
 * writes the block's levels into envelopeBuffer and records which stretch they cover. renderBlock
 * copies any requested part of that stretch to the matrix. start sets the gain from velocity and
 * begins the attack, release fades from the last level reached, and stop silences the envelope at
 * once. A style change waits in pendingStyle until start, stop or a sample-rate change takes it.
 * The analog styles add the hold and minimum attack and decay times.
 */
#include "synth/modulation/RyxADSR.h"

#include "platform/VectorOps.h"

#include <cmath>

namespace
{
// Curve 0..1 maps to the exponent 1..10.
float curveToExponent (float curve)
{
    // Curve 0 gives exponent 1, 0.5 gives 3.25, and 1 gives 10.
    return 9.0f * curve * curve + 1.0f;
}
} // namespace

const juce::StringArray& RyxADSR::getStyleTexts()
{
    static const juce::StringArray texts{"RYX 1", "RYX 2", "ANALOG", "RYX 1  ANALOG"};
    return texts;
}

RyxADSR::RyxADSR (const juce::String& sourceName) : RyxModulationSource (sourceName, sourceName, false)
{
}

void RyxADSR::prepare (double newSampleRate, int blockSize)
{
    RyxModulationSource::prepare (newSampleRate, blockSize);
    // The buffer only grows, so a smaller block size keeps the larger buffer.
    if (envelopeBuffer.getNumSamples() < blockSize)
        envelopeBuffer.setSize (1, blockSize, false, true, true);

    const auto rate = (float) newSampleRate;
    // A repeated prepare at the same rate returns here, leaving a playing envelope untouched.
    if (rate == sampleRate)
        return;

    sampleRate = rate;
    attackSamples = attackTime * rate;
    decaySamples = decayTime * rate;
    releaseSamples = releaseTime * rate;
    // A zero release gets reciprocal 1, which avoids a division by zero; the release path outputs
    // 0 in that case anyway.
    releaseReciprocal = releaseSamples > 0.0f ? 1.0f / releaseSamples : 1.0f;
    holdSamples = holdTime * rate;
    position = 0.0;
    value = 0.0f;
    running = false;
    released = false;
    takePendingStyle();
}

void RyxADSR::renderBlock (float* output, int startSample, int numSamples)
{
    // The matrix asks for the stretch of the voice's block that computeBlock() covered, or for
    // one sample of it at a time; anything outside reads as silence.
    float* out = output + startSample;
    // Suppose blockStart is 64 and 128 samples were computed. A request at 32 for 64 samples gives
    // offset −32, first 32 and last 64: the first 32 are cleared and the rest are read from buffer
    // index 0.
    const int offset = startSample - blockStart;
    const int first = juce::jlimit (0, numSamples, -offset);
    const int last = juce::jlimit (first, numSamples, computedSamples - offset);

    VectorOps::clear (out, first);
    VectorOps::copy (out + first, envelopeBuffer.getReadPointer (0, offset + first), last - first);
    VectorOps::clear (out + last, numSamples - last);
}

float RyxADSR::logarithmicShape (float x, float exponent) noexcept
{
    const float range = 100.0f * exponent;
    // Falls from 1 at x = 0 to 0 at x = 1. With exponent 1 the range is 100, and x = 0.5 gives 1 −
    // log 50.5 / log 100 ≈ 0.15.
    return 1.0f - std::log (x * (range - 1.0f) + 1.0f) / std::log (range);
}

float RyxADSR::powerShape (float x, float exponent) noexcept
{
    // Also falls from 1 to 0; a higher exponent falls faster at the start.
    return std::pow (1.0f - x, exponent);
}

float RyxADSR::shape (float x, float exponent) const noexcept
{
    return (style == ryx1 || style == ryx1Analog) ? logarithmicShape (x, exponent) : powerShape (x, exponent);
}

void RyxADSR::computeBlock (int startSample, int numSamples)
{
    numSamples = juce::jmax (0, numSamples);
    if (envelopeBuffer.getNumSamples() < numSamples)
        envelopeBuffer.setSize (1, numSamples, false, true, true);
    envelopeBuffer.setNotClear();
    blockStart = startSample;
    computedSamples = numSamples;
    float* out = envelopeBuffer.getWritePointer (0);

    // A stopped envelope still records its block range, so renderBlock reads zeros over it.
    if (!running)
    {
        VectorOps::clear (out, numSamples);
        return;
    }

    const bool isAnalog = style == analog || style == ryx1Analog;
    // The analog styles raise short attack and decay times to their minimums; only they use the
    // hold.
    const float a =
        isAnalog ? juce::jmax (attackSamples, minimumAnalogAttackSeconds * sampleRate) : attackSamples;
    const float d =
        isAnalog ? juce::jmax (decaySamples, minimumAnalogDecaySeconds * sampleRate) : decaySamples;
    const float h = isAnalog ? holdSamples : 0.0f;

    // The logarithmic curve divides by log (100 x exponent); once a block, not once a sample.
    const bool logarithmic = style == ryx1 || style == ryx1Analog;
    const float decayLogRange = logarithmic ? std::log (100.0f * curveExponent) : 0.0f;
    const float releaseLogRange = logarithmic ? std::log (100.0f * releaseCurveExponent) : 0.0f;
    auto shapeWith = [logarithmic] (float x, float exponent, float logRange) {
        if (!logarithmic)
            return powerShape (x, exponent);
        const float range = 100.0f * exponent;
        return 1.0f - std::log (x * (range - 1.0f) + 1.0f) / logRange;
    };

    for (int i = 0; i < numSamples; ++i)
    {
        float level;
        if (!released)
        {
            const auto t = (float) position;
            // The attack is linear. With a = 0, t < 0 never holds, so there is no division by
            // zero.
            if (t < a)
                level = t / a;
            else if (t <= a + h)
                level = 1.0f;
            else if (d > 0.0f && t < a + h + d && sustainComplement != 0.0f)
                level =
                    sustain + shapeWith ((t - a - h) / d, curveExponent, decayLogRange) * sustainComplement;
            else
            {
                // The sustain (or a decay to full level, which stays there) holds to the block's end.
                const int rest = numSamples - i;
                // Position still advances by the rest of the block, so the next block continues in
                // sustain.
                VectorOps::fill (out + i, gain * sustain, rest);
                value = sustain;
                position += (double) rest;
                return;
            }
        }
        else
        {
            // The release scales releaseLevel by the curve, from full at position 0 down to 0 at
            // releaseSamples.
            level = releaseSamples > 0.0f ? releaseLevel * shapeWith ((float) position * releaseReciprocal,
                                                                      releaseCurveExponent, releaseLogRange)
                                          : 0.0f;
            // With releaseSamples 480, positions 0 to 478 are rendered and position 479 is the
            // first silent sample.
            if (position + 1.0 >= (double) releaseSamples)
            {
                // The release ends here: this sample and the rest of the block are silent.
                position += 1.0;
                value = 0.0f;
                running = false;
                VectorOps::clear (out + i, numSamples - i);
                return;
            }
        }
        out[i] = gain * level;
        value = level;
        position += 1.0;
    }
}

void RyxADSR::start (int styleValue, float sensitivity, float velocity, float amount)
{
    const int requested = juce::jlimit (0, numStyles - 1, styleValue);
    if (requested != style)
    {
        pendingStyle = requested;
        stylePending = true;
    }

    // The gain scales only the output; value and releaseLevel stay unscaled.
    gain = getVelocityResponse (sensitivity, velocity) * amount;
    position = 0.0;
    value = 0.0f;
    released = false;
    // The style is taken before running is set, so the first computed block already uses it.
    takePendingStyle();
    running = true;
}

float RyxADSR::getVelocityResponse (float sensitivity, float velocity) noexcept
{
    const float v = juce::jlimit (-1.0f, 1.0f, sensitivity);
    // Sensitivity 0 gives 1 at any velocity. Sensitivity 1 gives velocityScale × velocity, and −1
    // gives velocityScale × (1 − velocity), so soft notes come out louder.
    if (v >= 0.0f)
        return (1.0f - v) + velocityScale * velocity * v;
    return (1.0f + v) - velocityScale * (1.0f - velocity) * v;
}

void RyxADSR::release()
{
    // A second release is ignored, so the fade does not restart from a lower level.
    if (released)
        return;
    releaseLevel = value;
    released = true;
    position = 0.0;
}

void RyxADSR::stop()
{
    position = 0.0;
    value = 0.0f;
    running = false;
    released = false;
    takePendingStyle();
}

void RyxADSR::takePendingStyle() noexcept
{
    if (!stylePending)
        return;
    style = pendingStyle;
    stylePending = false;
}

void RyxADSR::setHoldTime (float seconds)
{
    if (seconds == holdTime)
        return;
    holdTime = seconds;
    // The hold is converted at the current rate; prepare reconverts the times when the rate
    // changes.
    holdSamples = seconds * sampleRate;
}

void RyxADSR::storeTime (float seconds, float& time, float& samples, float rate) noexcept
{
    if (seconds == time)
        return;
    time = seconds;
    samples = seconds * rate;
}

void RyxADSR::applySettings (const Settings& given)
{
    // Settings given while the envelope is not running are dropped, not stored.
    if (!running)
        return;

    // Modulated settings may be anything: a NaN release would never end and keep the voice
    // busy for good. Times are limited to 0 .. a day, levels and the curve to finite values.
    static constexpr float longestSeconds = 86400.0f;
    // A time of −3 or NaN becomes 0, since NaN > 0 is false; 1e9 becomes 86400.
    const auto time = [] (float t) { return t > 0.0f ? std::min (t, longestSeconds) : 0.0f; };
    const auto finite = [] (float v, float fallback) { return std::isfinite (v) ? v : fallback; };
    const Settings s{time (given.attack), time (given.decay), time (given.release),
                     finite (given.sustain, 0.0f), finite (given.curve, 0.0f)};

    storeTime (s.attack, attackTime, attackSamples, sampleRate);
    storeTime (s.decay, decayTime, decaySamples, sampleRate);
    // The reciprocal is recomputed only when the release time actually changes.
    if (s.release != releaseTime)
    {
        storeTime (s.release, releaseTime, releaseSamples, sampleRate);
        releaseReciprocal = releaseSamples > 0.0f ? 1.0f / releaseSamples : 1.0f;
    }
    sustain = s.sustain;
    sustainComplement = 1.0f - s.sustain;
    if (s.curve != curve)
    {
        curve = s.curve;
        // Decay and release share one exponent.
        curveExponent = releaseCurveExponent = curveToExponent (s.curve);
    }
}

bool RyxADSR::shouldDrift (bool retriggerPending, float drift) const noexcept
{
    // A pending retrigger drifts in every style; otherwise only the analog styles drift.
    return retriggerPending || (drift != 0.0f && (style == analog || style == ryx1Analog));
}

RyxADSR::Settings RyxADSR::drifted (Settings s, float drift, juce::Random& random)
{
    for (float* setting : {&s.attack, &s.decay, &s.release, &s.sustain, &s.curve})
        *setting *= 1.0f - drift * random.nextFloat();
    return s;
}

void RyxADSR::copyStateFrom (const RyxADSR& o) noexcept
{
    // Copies timing, level, position and style, but not envelopeBuffer, blockStart or
    // computedSamples.
    sampleRate = o.sampleRate;
    attackTime = o.attackTime;
    decayTime = o.decayTime;
    releaseTime = o.releaseTime;
    attackSamples = o.attackSamples;
    decaySamples = o.decaySamples;
    releaseSamples = o.releaseSamples;
    releaseReciprocal = o.releaseReciprocal;
    holdTime = o.holdTime;
    holdSamples = o.holdSamples;
    curve = o.curve;
    curveExponent = o.curveExponent;
    releaseCurveExponent = o.releaseCurveExponent;
    sustain = o.sustain;
    sustainComplement = o.sustainComplement;
    releaseLevel = o.releaseLevel;
    gain = o.gain;
    running = o.running;
    released = o.released;
    position = o.position;
    value = o.value;
    style = o.style;
    pendingStyle = o.pendingStyle;
    stylePending = o.stylePending;
}
