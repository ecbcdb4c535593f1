#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

class FloatParameterMod;
struct OscMixerParameters;

/** The block data of one oscillator, shared by every voice: SynthBlockControls fills the control
    buffers and flags once per block on the audio thread (before the voices render), and the
    oscillator's engine in each voice reads them and adds that voice's modulation.

    Buffers hold one channel of at least the host's block size and are indexed like the host
    block. The modulatable parameters whose per-voice modulation the engines add are bound once,
    when the synthesiser takes its parameters; an unbound input is never modulated.
    RyxWavetableOscData and RyxSamplerOscData add their own buffers and the loaded table. */
class RyxOscData
{
public:
    /** The modulatable parameters the engines read, by their ID words. */
    enum class Input
    {
        pan,
        velocity,
        keyTrack,
        pitchCoarse,
        pitchFine,
        oscGain,
        oscGainEnv,
        morph,
        phase,
        sync,
        pulseWidth,
        fmAmount,
        detune,
        shape,
        sub,
        width,
        morphVelocity,
        hiPass,
        start,
        end,
        loopStart,
        xFade,
        numInputs
    };

    RyxOscData();
    virtual ~RyxOscData();

    /** prepareToPlay, with the host's largest block: buffers grow (never shrink) and, with clear,
        are cleared when they grow. */
    virtual void ensureBufferSize (int numSamples, bool clear);

    /** Message thread, once, while no block renders. */
    void bindParameter (Input input, const FloatParameterMod* parameter) noexcept;
    /** Binds the modulatable mixer-channel parameters of the oscillator's record. */
    void bindMixerParameters (const OscMixerParameters& parameters) noexcept;
    const FloatParameterMod* getParameter (Input input) const noexcept;

    /** The voice's modulation of an input over the current block (indexed like the host block),
        or nullptr when it carries none in this block. */
    const float* getModulation (Input input) const noexcept;

    /** The voice's modulation of an input at one sample; 0 when it carries none. */
    float modulationAt (Input input, int sample) const noexcept;

    /** The value of an input at one sample: the block value plus the modulation. */
    float valueAt (const juce::AudioBuffer<float>& blockValues, Input input, int sample) const noexcept;

    /** The values of an input from startSample: straight from the block buffer when unmodulated,
        otherwise block value plus modulation written into scratch (numSamples long, from 0). */
    const float* values (const juce::AudioBuffer<float>& blockValues, Input input, float* scratch,
                         int startSample, int numSamples) const noexcept;

    /** The oscillator's gain from startSample into dest (numSamples, from 0): the block gain, and
        while audible plus the modulation of "oscGain" and times a modulated "oscGainEnv" (so an
        envelope routed there shapes the level). Returns whether it is 0 over the whole block. */
    bool writeGain (float* dest, int startSample, int numSamples) const noexcept;

    /** Linear gain of "oscGain"; 0 at -61 dB or lower or when the oscillator is not audible. */
    juce::AudioBuffer<float> gainBuffer{1, 0};
    /** Normalised "pan", 0 left to 1 right. */
    juce::AudioBuffer<float> panBuffer{1, 0};
    /** 2^(cents / 1200) of octave, semitones and fine. */
    juce::AudioBuffer<float> tuneBuffer{1, 0};
    /** Normalised "filter" amount: 0 feeds filter slot 1, 1 slot 2. */
    juce::AudioBuffer<float> filterRoutingBuffer{1, 0};

    /** Sampler oscillators only; stays false for the main oscillators. */
    bool reverse = false;
    bool retrigger = false;
    /** Plain "velocity" / 100 (-1 .. 1). */
    float velocitySensitivity = 0.0f;
    /** Normalised "keyTrack". */
    float keyTrack = 0.0f;
    /** The oscillator passes solo and mute. */
    bool audible = true;

private:
    std::array<const FloatParameterMod*, (size_t) Input::numInputs> parameters{};

    JUCE_DECLARE_NON_COPYABLE (RyxOscData)
};
