/*
 * Controls the pitch and gain of one oscillator's note. start records the note and marks it
 * pending, and takePendingStart hands that over once. setUpNote then draws the drift and sets the
 * glide and velocity gain at a sample position. Each block, fillPitchRatio turns voice pitch,
 * coarse and fine into a frequency ratio times glide, bend and tune, taking a one-value path when
 * all are constant, and applyVelocityGain scales the rendered samples, ramping after a retrigger.
 * One file-wide cache of exponentials is shared by every instance and guarded by an atomic flag.
 */
#include "synth/OscNoteControl.h"

#include "synth/OscBlockContext.h"
#include "synth/RyxOscData.h"

#include <atomic>
#include <cmath>
#include <cstring>

namespace
{
constexpr float centsPerDriftUnit = 100.0f; // a drift amount of 1 spans +-50 cents
// Full sensitivity gives 1.27 at velocity 1 and 0 at velocity 0; sensitivity 0.5 at velocity 1
// gives 0.5 + 0.635 = 1.135.
constexpr float velocityGainSpan = 1.27f;
// A pitch sum of 0.2 gives 2^1 = 2, an octave up.
constexpr float octavesPerPitchUnit = 5.0f;
constexpr float fineShare = 0.2f;

/** The last block of pitch sums turned into 2^(5 p). A voice's oscillators mostly share one pitch
    sum (the voice's), so all but the first find their exponentials here, bit for bit the ones
    they would compute. Whoever finds it in use (another instance's thread) computes its own. */
struct PitchExponentials
{
    static constexpr int capacity = 2048;

    /** x[i] = 2^(5 x[i]) for numSamples values. */
    void apply (float* x, int numSamples) noexcept
    {
        // A block longer than the cache, or a cache held by another thread, is computed directly;
        // test_and_set claims the cache for this call only.
        if (numSamples > capacity || inUse.test_and_set (std::memory_order_acquire))
        {
            compute (x, numSamples);
            return;
        }

        const auto bytes = sizeof (float) * (size_t) numSamples;
        // A hit needs the same length and bitwise identical inputs, so the copied results equal
        // what compute would give.
        if (numSamples == size && std::memcmp (pitch, x, bytes) == 0)
        {
            std::memcpy (x, exponential, bytes);
        }
        else
        {
            // The inputs are stored before x is overwritten in place.
            std::memcpy (pitch, x, bytes);
            compute (x, numSamples);
            std::memcpy (exponential, x, bytes);
            size = numSamples;
        }
        // The release makes the stored arrays visible to the next caller that acquires the flag.
        inUse.clear (std::memory_order_release);
    }

    static void compute (float* x, int numSamples) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
            x[i] = std::exp2 (octavesPerPitchUnit * x[i]);
    }

    std::atomic_flag inUse = ATOMIC_FLAG_INIT;
    int size = 0;
    float pitch[capacity] = {};
    float exponential[capacity] = {};
};

PitchExponentials pitchExponentials;
} // namespace

double OscNoteControl::frequencyOfNote (int note, float keyTrack) noexcept
{
    // Full key tracking is equal temperament from A4 at 440 Hz: note 81 gives 880 Hz.
    if (keyTrack == 1.0f)
        return 440.0 * std::pow (2.0, (note - 69) / 12.0);
    if (keyTrack == 0.0f)
        return middleCFrequency;
    // Scales the semitone distance from middle C: key track 0.5 at note 72 gives middleCFrequency
    // x 2^0.5.
    return middleCFrequency * std::pow (2.0, keyTrack * (float) (note - 60) / 12.0);
}

float OscNoteControl::velocityGain (float sensitivity, float velocityValue) noexcept
{
    // Negative sensitivity turns the response over: at -1, velocity 0 gives 1.27 and velocity 1
    // gives 0.
    if (sensitivity < 0.0f)
        return (1.0f + sensitivity) - velocityGainSpan * sensitivity * (1.0f - velocityValue);
    return (1.0f - sensitivity) + velocityGainSpan * sensitivity * velocityValue;
}

void OscNoteControl::start (int newNote, bool shouldGlide, int fromNote, int glideSamples, float newVelocity,
                            float driftAmount) noexcept
{
    note = headingNote = newNote;
    glideOn = shouldGlide;
    glideFromNote = fromNote;
    glideLength = glideSamples;
    velocity = newVelocity;
    drift = driftAmount;
    // The note is only recorded here; the audio thread sets it up at its sample through
    // takePendingStart and setUpNote.
    pending = true;
}

bool OscNoteControl::takePendingStart() noexcept
{
    // True once per start; the flag clears as it is read.
    const auto wasPending = pending;
    pending = false;
    return wasPending;
}

float OscNoteControl::setUpNote (const RyxOscData& data, int startSample) noexcept
{
    using Input = RyxOscData::Input;
    // Key track plus its modulation at the start sample, clamped to 0 .. 1 and used for the whole
    // set-up.
    const auto keyTrack =
        juce::jlimit (0.0f, 1.0f, data.keyTrack + data.modulationAt (Input::keyTrack, startSample));
    const auto frequency = applyDrift ((float) frequencyOfNote (note, keyTrack));
    // Cancels any earlier retarget: the note heads to itself.
    headingNote = note;

    // The ratio is taken against the drifted frequency, so the glide starts exactly at the
    // from-note's pitch; from 60 to 72 at full key track without drift it is 0.5.
    startGlide (keyTrack, (float) frequencyOfNote (glideFromNote, keyTrack) / frequency);
    setVelocityGainNow (juce::jlimit (
        -1.0f, 1.0f, data.velocitySensitivity + data.modulationAt (Input::velocity, startSample)));
    return frequency;
}

float OscNoteControl::applyDrift (float frequency) const noexcept
{
    auto draw = juce::Random::getSystemRandom().nextFloat();
    // Keeps draw under 1, so r stays within -0.5 .. 0.5.
    if (draw >= 1.0f)
        draw = 0.99999988f;
    const auto r = draw - 0.5f;
    // Drift 0.5 with r at 0.5 gives 0.5 x 100 x 0.5 = 25 cents, a factor of 2^(25/1200).
    return frequency * std::exp2 (drift * centsPerDriftUnit * r / 1200.0f);
}

void OscNoteControl::startGlide (float keyTrack, float glideFromRatio) noexcept
{
    // Without key tracking or glide the ratio stays at 1.
    if (!(keyTrack > 0.0f && glideOn))
    {
        resetGlide();
        return;
    }

    glide.current = glide.target = glideFromRatio;
    glide.stepsLeft = 0;
    // A ratio of 1 with an unchanged length needs no ramp; otherwise, with a length, a flat ramp
    // of that length follows.
    if (glideFromRatio == 1.0f && glide.length == glideLength)
        return;

    if (glideLength > 0)
    {
        glide.target = 1.0f;
        glide.length = glide.stepsLeft = glideLength;
        // Linear steps to 1: from 0.5 over 100 samples the step is 0.005.
        glide.step = (1.0f - glideFromRatio) / (float) glideLength;
    }
    else
    {
        // No glide time: the new pitch at once (the held target must move too).
        glide.current = glide.target = 1.0f;
    }
}

void OscNoteControl::retarget (float keyTrack, int newNote, int glideSamples, float frequency) noexcept
{
    headingNote = newNote;
    // The ratio is relative to frequency, the frequency the note was set up with.
    if (keyTrack > 0.0f)
        retargetGlide ((float) (frequencyOfNote (newNote, keyTrack) / frequency), glideSamples);
    else
        resetGlide();
}

void OscNoteControl::retargetGlide (float targetRatio, int glideSamples) noexcept
{
    // A glide under one sample jumps to the target at once.
    if (glideSamples < 1)
    {
        glide.current = glide.target = targetRatio;
        glide.stepsLeft = 0;
        return;
    }

    // Freezes the glide where it is, so a new ramp starts from the value reached and the pitch
    // does not jump.
    glide.target = glide.current;
    glide.stepsLeft = 0;
    if (targetRatio != glide.current || glideSamples != glide.length)
    {
        glide.target = targetRatio;
        glide.length = glide.stepsLeft = glideSamples;
        glide.step = (targetRatio - glide.current) / (float) glideSamples;
    }
}

void OscNoteControl::resetGlide() noexcept
{
    glide.current = glide.target = 1.0f;
    glide.stepsLeft = 0;
}

void OscNoteControl::setVelocityGainNow (float sensitivity) noexcept
{
    velocitySensitivity = sensitivity;
    // At note set-up the gain jumps to its value without a ramp.
    gain.current = gain.target = velocityGain (sensitivity, velocity);
    gain.stepsLeft = 0;
}

void OscNoteControl::retriggerVelocity (float newVelocity) noexcept
{
    const auto target = velocityGain (velocitySensitivity, newVelocity);
    // An unchanged target leaves a running ramp as it is.
    if (target == gain.target)
        return;

    gain.target = target;
    // Ramps from the gain reached so far over gain.length samples.
    gain.stepsLeft = gain.length;
    gain.step = (target - gain.current) / (float) gain.length;
}

float OscNoteControl::nextGlideValue() noexcept
{
    // Once the ramp ends, the target holds.
    if (glide.stepsLeft <= 0)
        return glide.target;
    --glide.stepsLeft;
    glide.current += glide.step;
    return glide.current;
}

bool OscNoteControl::fillPitchRatio (float* ratio, const float* voicePitch, const float* coarse,
                                     const float* fine, const float* bend, const float* tune,
                                     int numSamples) noexcept
{
    // The pitch sum goes through ratio first, then becomes the ratio in place.
    if (voicePitch != nullptr)
        VectorOps::copy (ratio, voicePitch, numSamples);
    else
        VectorOps::clear (ratio, numSamples);
    if (coarse != nullptr)
        VectorOps::add (ratio, coarse, numSamples);
    if (fine != nullptr)
        VectorOps::multiplyAdd (ratio, fine, fineShare, numSamples);

    // The one-value path needs no running glide and a constant pitch sum, bend (when given) and
    // tune; tune is read in every case.
    const auto constant = glide.stepsLeft <= 0 && OscBlock::isConstant (ratio, numSamples) &&
                          (bend == nullptr || OscBlock::isConstant (bend, numSamples)) &&
                          OscBlock::isConstant (tune, numSamples);
    if (constant)
    {
        // One exp2 and one product fill the block; true tells the caller the ratio is constant.
        const auto value = std::exp2 (octavesPerPitchUnit * ratio[0]) * glide.target *
                           (bend != nullptr ? bend[0] : 1.0f) * tune[0];
        VectorOps::fill (ratio, value, numSamples);
        return true;
    }

    // Turns the pitch sums into 2^(5 p) in place, through the shared cache.
    pitchExponentials.apply (ratio, numSamples);
    if (glide.stepsLeft > 0)
    {
        for (int i = 0; i < numSamples; ++i)
            ratio[i] = ratio[i] * nextGlideValue() * (bend != nullptr ? bend[i] : 1.0f) * tune[i];
        return false;
    }

    // No glide running: the same products in the same order, free of the per-sample steps.
    const auto g = glide.target;
    if (bend != nullptr)
        for (int i = 0; i < numSamples; ++i)
            ratio[i] = ratio[i] * g * bend[i] * tune[i];
    else
        for (int i = 0; i < numSamples; ++i)
            ratio[i] = ratio[i] * g * tune[i];
    return false;
}

void OscNoteControl::applyVelocityGain (float* left, float* right, int numSamples) noexcept
{
    int i = 0;
    // stepsLeft is kept in the member, so a ramp longer than a block goes on in the next one.
    for (; i < numSamples && gain.stepsLeft > 0; ++i, --gain.stepsLeft)
    {
        gain.current += gain.step;
        left[i] *= gain.current;
        right[i] *= gain.current;
    }

    // The samples after the ramp are scaled by the target gain.
    if (i < numSamples)
    {
        VectorOps::scale (left + i, gain.target, numSamples - i);
        VectorOps::scale (right + i, gain.target, numSamples - i);
    }
}
