#pragma once

#include "core/RyxModulationSource.h"

/** The envelope generator of a voice: attack, an optional hold, decay, sustain and release, in
    four styles that differ in their decay and release curves and in their minimum times, with a
    velocity response.

    The voice computes each block once with computeBlock() before its matrices run; the matrix then
    copies the values out with renderBlock(). Everything runs on the audio thread except
    applySettings(), which also runs on whichever thread changed an envelope parameter: each setting
    is one 32-bit value written whole, read once per sample. */
class RyxADSR : public RyxModulationSource
{
public:
    enum Style
    {
        ryx1 = 0, // logarithmic curves
        ryx2, // power curves
        analog, // power curves, minimum times, hold, drift
        ryx1Analog, // logarithmic curves, minimum times, hold, drift
    };
    static constexpr int numStyles = 4;
    static constexpr float minimumAnalogAttackSeconds = 0.001f;
    static constexpr float minimumAnalogDecaySeconds = 0.02f;
    /** A velocity sensitivity of +1 gives this gain at full velocity (127/100: velocity 100 gives 1). */
    static constexpr float velocityScale = 1.27f;

    /** The texts of the section's Style parameter, values 0 to 3. */
    static const juce::StringArray& getStyleTexts();

    /** One section's settings in engine units: times in seconds, sustain and curve 0..1. */
    struct Settings
    {
        float attack = 0.001f;
        float decay = 60.0f;
        float release = 0.02f;
        float sustain = 1.0f;
        float curve = 0.0f;
    };

    explicit RyxADSR (const juce::String& sourceName);

    void prepare (double sampleRate, int blockSize) override;

    /** Copies the values computed for samples startSample … startSample + numSamples − 1 of the
        current block; computes nothing. */
    void renderBlock (float* output, int startSample, int numSamples) override;

    /** Computes the values of the voice's samples startSample … startSample + numSamples − 1. */
    void computeBlock (int startSample, int numSamples);

    /** Starts from level 0 at the attack. styleValue is the section's Style (4..7 count as 3);
        sensitivity is the section's Velocity as −1..1 (modulation included); velocity the note's
        velocity 0..1; amount scales the output (1 for the amplitude and filter envelopes). */
    void start (int styleValue, float sensitivity, float velocity, float amount);

    /** Enters the release from the level reached, once per start. */
    void release();

    /** Back to idle at once; a pending style is taken. */
    void stop();

    void setHoldTime (float seconds);

    /** Applies the section's settings to a running envelope; ignored while idle. */
    void applySettings (const Settings& settings);

    /** Whether the next applySettings() should take drifted settings: always while the voice waits
        to retrigger, otherwise only in the analog styles when there is drift. */
    bool shouldDrift (bool retriggerPending, float drift) const noexcept;

    /** Shortens each setting by up to drift (0..1) at random; five draws, in field order. */
    static Settings drifted (Settings settings, float drift, juce::Random& random);

    static float getVelocityResponse (float sensitivity, float velocity) noexcept;

    /** Takes over another envelope's whole state except its buffers (a legato handover). */
    void copyStateFrom (const RyxADSR& other) noexcept;

    bool isRunning() const noexcept { return running; }
    bool isReleased() const noexcept { return released; }
    float getLevel() const noexcept { return value; }
    float getGain() const noexcept { return gain; }
    int getStyle() const noexcept { return style; }
    const float* getComputedValues() const noexcept { return envelopeBuffer.getReadPointer (0); }

private:
    static float logarithmicShape (float x, float exponent) noexcept;
    static float powerShape (float x, float exponent) noexcept;
    float shape (float x, float exponent) const noexcept;
    void takePendingStyle() noexcept;
    static void storeTime (float seconds, float& time, float& samples, float rate) noexcept;

    float sampleRate = 0.0f;
    juce::AudioBuffer<float> envelopeBuffer{1, 0};
    int blockStart = 0;
    int computedSamples = 0;

    float attackTime = 0.0f, decayTime = 0.0f, releaseTime = 0.0f;
    float attackSamples = 0.0f, decaySamples = 0.0f, releaseSamples = 0.0f;
    float releaseReciprocal = 0.0f;
    float holdTime = 0.0f;
    float holdSamples = 0.0f;
    float curve = -1.0f; // forces the first update
    float curveExponent = 0.0f, releaseCurveExponent = 0.0f;
    float sustain = 0.0f;
    float sustainComplement = 0.0f;
    float releaseLevel = 0.0f;
    float gain = 1.0f;
    bool running = false;
    bool released = false;
    // Samples since start or release; double so that long segments at high rates keep counting.
    double position = 0.0;
    float value = 0.0f;
    int style = ryx1;
    int pendingStyle = ryx2;
    bool stylePending = false;
};
