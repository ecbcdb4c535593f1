#pragma once

#include "synth/SamplerOscVoice.h"
#include "synth/WavetableOscVoice.h"
#include "synth/filters/SpinLockedBiquad.h"

#include <array>
#include <memory>

class RyxSynth;
struct SynthParameters;
struct VoiceBuffers;

/** The six oscillators of one voice and its oscillator mixer: three wavetable and three sampler
    engines, the low-pass filters of the two FM inputs, the FM routing between the wavetable
    oscillators, the channel gains, the level meters and the routing of each oscillator into the
    two filter slots or past them. Audio thread, inside the voice's note handling and render. */
class VoiceOscillators
{
public:
    static constexpr int numWavetables = 3;
    static constexpr int numSamplers = 3;
    /** How strongly an oscillator's output modulates another's phase. */
    static constexpr float fmDepth = 3.0f;

    VoiceOscillators (RyxSynth& synth, const juce::PropertySet& settings);

    /** Note start: each engine takes its oscillator's current table and the note. */
    void startNote (int note, bool glide, int glideFromNote, int glideSamples, float velocity, float drift,
                    int blockSize, float sampleRate);
    /** Mono and legato: every engine moves to the note; with restart allowed, each oscillator
        whose "retrig" is on starts its cycle again. */
    void moveToNote (int note, int glideSamples, bool allowRestart);
    void retriggerVelocity (float velocity);
    /** The note the oscillators sound or glide to: that of the first engine holding a table, -1
        when none holds one. Audio thread, or while no block renders. */
    int getHeadingNote() const;
    /** The voice stops: it keeps no table while idle. */
    void releaseTables();
    /** The two FM input filters from the oscillators' "fmFilter" settings. */
    void updateFmFilters (double sampleRate);

    /** Main oscillators 3, 2, 1 (so 1 can take FM from 2 and 3), then samplers 4, 5, 6: each
        rendered, metered and routed into the filter inputs or the bypass. voicePitch is indexed
        like the host block. */
    void render (VoiceBuffers& buffers, const float* voicePitch, int startSample, int numSamples);

    WavetableOscVoice& getWavetableEngine (int i) const { return *wavetableEngines[(size_t) i]; }
    SamplerOscVoice& getSamplerEngine (int i) const { return *samplerEngines[(size_t) i]; }
    const SpinLockedBiquad& getFmFilter (int i) const { return fmFilters[(size_t) i]; }

private:
    void renderWavetable (int i, VoiceBuffers& buffers, const float* voicePitch, int s0, int n);
    void writeFmInput (int i, VoiceBuffers& buffers, int s0, int n);
    void renderSampler (int j, VoiceBuffers& buffers, const float* voicePitch, int s0, int n);
    void meterAndRoute (int slot, const RyxOscData& data, VoiceBuffers& buffers, int s0, int n);

    RyxSynth& synth;
    const SynthParameters& parameters;
    std::array<std::unique_ptr<WavetableOscVoice>, numWavetables> wavetableEngines;
    std::array<std::unique_ptr<SamplerOscVoice>, numSamplers> samplerEngines;
    std::array<SpinLockedBiquad, 2> fmFilters;

    JUCE_DECLARE_NON_COPYABLE (VoiceOscillators)
};
