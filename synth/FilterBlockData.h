#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

class FloatParameter;
class FloatParameterMod;
struct FilterParameters;

/** The block data of one voice filter slot, shared by every voice: the selected type and the
    per-sample cutoff, resonance and envelope-amount controls. SynthBlockControls fills it at the
    start of every block on the audio thread (it leaves the buffers alone while the type is 0);
    the voices read it while they render, adding their own modulation of the parameters bound
    here. Buffers are indexed like the host block. */
class FilterBlockData
{
public:
    /** The modulatable parameters the voices read. */
    enum class Input
    {
        frequency,
        resonance,
        envelopeAmount,
        drive,
        masterFrequency,
        masterResonance,
        numInputs
    };

    /** Grows the three buffers to numSamples (never shrinks; content not kept) and clears each
        one not marked clear. */
    void ensureBufferSize (int numSamples);

    /** Binds the slot's parameters and the master cutoff and resonance. Message thread, once,
        while no block renders. */
    void bindParameters (const FilterParameters& slot, const FloatParameterMod* masterFrequency,
                         const FloatParameterMod* masterResonance) noexcept;
    const FloatParameterMod* getParameter (Input input) const noexcept { return parameters[(size_t) input]; }
    /** The voice's modulation of an input over the current block, or nullptr when it carries none. */
    const float* getModulation (Input input) const noexcept;
    /** Plain "Velocity" and "KeyTrack" / 100 (-1 .. 1), read at note start. */
    float getVelocitySensitivity() const noexcept;
    float getKeyTrack() const noexcept;

    /** 0 is no filter, 1 .. 46 the filter bank's models; -1 until the first block. */
    int type = -1;
    /** Normalised "freq" + normalised "FilterMasterFreq" (0 .. 2). */
    juce::AudioBuffer<float> frequency{1, 0};
    /** Normalised "res" + normalised "FilterMasterRes" (0 .. 2). */
    juce::AudioBuffer<float> resonance{1, 0};
    /** 2 x normalised "env" - 1 (-1 .. 1): the depth of the filter envelope. */
    juce::AudioBuffer<float> envelopeAmount{1, 0};

private:
    std::array<const FloatParameterMod*, (size_t) Input::numInputs> parameters{};
    const FloatParameter* velocity = nullptr;
    const FloatParameter* keyTrack = nullptr;
};
