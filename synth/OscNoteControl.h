#pragma once

#include <juce_core/juce_core.h>

class RyxOscData;

/** The note-level state that both oscillator engines share: the arguments of the last note
    start, the linear pitch glide, the velocity gain with its ramp, and the rules that turn a
    note, key tracking and drift into a frequency. Owned by an engine and used under its lock on
    the audio thread. */
class OscNoteControl
{
public:
    /** Note 60 at any key tracking: it never moves. */
    static constexpr double middleCFrequency = 261.62558;
    static constexpr int defaultRampLength = 256;

    /** Equal temperament at keyTrack 1 (note 69 = 440 Hz); otherwise a scale compressed around
        note 60 (keyTrack 0: every note at middleCFrequency). Callers keep keyTrack in 0 .. 1. */
    static double frequencyOfNote (int note, float keyTrack) noexcept;

    /** The gain a velocity gives at a sensitivity of -1 .. 1 (0: always 1). */
    static float velocityGain (float sensitivity, float velocity) noexcept;

    /** Stores a note start; the engine sets it up at its next render. */
    void start (int newNote, bool shouldGlide, int fromNote, int glideSamples, float newVelocity,
                float driftAmount) noexcept;

    /** True once after start(). */
    bool takePendingStart() noexcept;

    /** The note's setup at the first render after start(): key tracking (with the voice's
        modulation, limited to 0 .. 1) and drift give the note's frequency, which is returned;
        the glide starts from the glide-from note and the velocity gain jumps to its value. */
    float setUpNote (const RyxOscData& data, int startSample) noexcept;

    /** Mono and legato re-targeting of a note sounding at `frequency`: with key tracking, glide
        to the new note over glideSamples (or jump there); without, back to the note's own pitch. */
    void retarget (float keyTrack, int newNote, int glideSamples, float frequency) noexcept;

    /** The voice re-triggered its modulators: ramp to the new gain over the ramp length. */
    void retriggerVelocity (float newVelocity) noexcept;

    /** ratio[i] = 2^(5 p) x glide x bend x tune with p = voicePitch + coarse + 0.2 fine; null
        pitch inputs count as 0 and a null bend as 1. Advances the glide by numSamples.
        Returns true when the ratio is one value over the block. */
    bool fillPitchRatio (float* ratio, const float* voicePitch, const float* coarse, const float* fine,
                         const float* bend, const float* tune, int numSamples) noexcept;

    /** Multiplies both channels by the velocity gain, advancing its ramp. */
    void applyVelocityGain (float* left, float* right, int numSamples) noexcept;

    float getVelocity() const noexcept { return velocity; }
    /** The note the engine sounds or glides to: the one a pending start will set up, or the
        last a re-target moved it to. */
    int getHeadingNote() const noexcept { return headingNote; }

private:
    /** Glide to targetRatio over glideSamples, or jump there below one sample. */
    void retargetGlide (float targetRatio, int glideSamples) noexcept;
    void resetGlide() noexcept;

    /** Note-start velocity gain: jumps to the gain for this sensitivity. */
    void setVelocityGainNow (float sensitivity) noexcept;

    /** Note-start glide: from glideFromRatio (the glide-from note's frequency over the note's)
        to 1 over the stored glide length; without glide (or keyTrack 0) straight at 1. */
    void startGlide (float keyTrack, float glideFromRatio) noexcept;

    /** f detuned at random by up to +-50 cents times the drift amount, drawn from the shared
        generator as every voice's drift is. */
    float applyDrift (float frequency) const noexcept;

    struct Ramp
    {
        float current = 1.0f, target = 1.0f, step = 0.0f;
        int stepsLeft = 0, length = defaultRampLength;
    };

    float nextGlideValue() noexcept;

    int note = 0, glideFromNote = 0, headingNote = 0;
    float velocity = 0.0f;
    bool glideOn = false;
    int glideLength = 0;
    float drift = 0.0f;
    bool pending = false;
    float velocitySensitivity = 0.0f;

    Ramp glide, gain;
};
