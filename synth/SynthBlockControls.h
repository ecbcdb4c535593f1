#pragma once

#include "core/OscMixerChannel.h"
#include "core/ParameterSmoother.h"
#include "synth/RyxSynth.h"

#include <array>

struct OscMixerParameters;

/** The control signals every voice shares during one block: at the start of each block it
    decides which oscillators are audible (solo and mute), writes straight ramps of fixed sample
    lengths of the oscillators' gain, pan, routing, pitch and shape controls and of the filter
    slots' cutoff, resonance and envelope amount into the synthesiser's block data, copies the
    remaining oscillator and voice-mode settings, and sets the output gain's target. A ramp takes
    exactly its length in samples whatever the block size, and a change restarts it from where it
    stands. It reads the synthesiser's bound parameters; its owner runs it at the start of every
    block on the audio thread (and from prepareToPlay). */
class SynthBlockControls
{
public:
    static constexpr int shortRamp = 256;
    static constexpr int longRamp = 2048;
    static constexpr int panRamp = 4096;
    static constexpr int numWorkChannels = 3;
    /** At or below this an oscillator or the output is silent. */
    static constexpr float silentDb = OscMixerChannel::silentGainDb;

    explicit SynthBlockControls (RyxSynth& synth);

    /** Grows the buffers to the largest block and runs the controls over one such block, so the
        first block starts from the parameters' values. */
    void prepare (double sampleRate, int maximumBlockSize);
    /** Grows the work buffer and the synthesiser's block data to numSamples; only a block longer
        than any before allocates. */
    void ensureBufferSize (int numSamples);
    /** Writes this block's controls. */
    void update (int numSamples);
    /** The output stage: the output gain, ramped through the work buffer, applied to buffer. */
    void applyOutputGain (juce::AudioBuffer<float>& buffer);

    /** Per oscillator slot (Osc 1-3, Sampler 4-6), rebuilt every block. */
    std::array<bool, RyxSynth::numSlots> audible{};
    /** Its first channel carries the output-gain ramp of the block's output stage. */
    juce::AudioBuffer<float> work{numWorkChannels, 0};
    /** The output gain as a linear factor; the target is set here, the output stage applies it. */
    ParameterSmoother outputGain;

private:
    /** A control's ramp and what its last resting block left in the control's buffer: a control
        that still rests on that value needs no writing. */
    struct Ramp
    {
        ParameterSmoother smoother;
        const float* written = nullptr;
        float writtenValue = 0.0f;
        int writtenLength = 0;
    };
    struct ChannelRamps
    {
        Ramp gain, pan, routing, tune;
    };
    struct WavetableRamps
    {
        Ramp morph, phase, pulseWidth, sync, detune, shape, sub, width, fmAmount;
    };
    struct SamplerRamps
    {
        Ramp hiPass, start, end, loopStart, crossfade;
    };
    struct FilterRamps
    {
        Ramp cutoff, resonance, envelopeAmount;
    };

    /** A ramp of `length` samples to value, written into the first channel of destination. */
    static void write (Ramp& ramp, float value, int length, juce::AudioBuffer<float>& destination, int n);

    void updateChannel (int slot, const OscMixerParameters& parameters, RyxOscData& data, int n);
    void updateWavetable (int i, int n);
    void updateSampler (int j, int n);
    void updateFilter (int k, int n);
    void updateVoiceMode();

    RyxSynth& synth;
    const SynthParameters& parameters;
    std::array<ChannelRamps, RyxSynth::numSlots> channels;
    std::array<WavetableRamps, RyxSynth::numOscillators> wavetables;
    std::array<SamplerRamps, RyxSynth::numOscillators> samplers;
    std::array<FilterRamps, RyxSynth::numFilters> filters;

    JUCE_DECLARE_NON_COPYABLE (SynthBlockControls)
};
