#pragma once

#include "core/PluginParameter.h"
#include "core/RyxModulationDestination.h"
#include "core/RyxModulationSourceValue.h"
#include "synth/VoiceBuffers.h"
#include "synth/VoiceFilters.h"
#include "synth/VoiceModulators.h"
#include "synth/VoiceOscillators.h"
#include "synth/modulation/RyxModulationMatrix.h"

#include <atomic>

class RyxSynth;
struct SynthParameters;

/** One of the synthesiser's 32 voices: it plays one note at a time through three wavetable and
    three sampler oscillators, two stereo filter slots and its own envelopes, LFOs and graphical
    envelopes, applying the two matrix documents through its own pair of matrices.

    A stolen voice, a mono note re-triggered while it sounds, or a note struck again on another
    voice fades out over 5 ms; the new note then starts at the exact sample where the fade ends.

    Built and destroyed on the message thread with the synthesiser's owner. Note handling and rendering
    run on the audio thread under the synthesiser lock; envelope settings also follow parameter
    changes on whichever thread makes them. */
class RyxVoice : public juce::SynthesiserVoice, public PluginParameter::Listener
{
public:
    static constexpr float fadeMs = 5.0f;
    static constexpr int initialFadeLength = 256;
    static constexpr int defaultBlockSize = 512;
    static constexpr int pressureRampLength = 512;
    /** "Keytrack" is (note - "keytrackCenter") / this. */
    static constexpr float keytrackSpan = 64.0f;
    static constexpr float fineToCoarse = 0.2f;
    static constexpr float maxVolume = 10.0f;

    /** Reads the synthesiser's bound parameters: bind them first. */
    RyxVoice (RyxSynth& synth, const juce::PropertySet& settings);
    ~RyxVoice() override;

    bool canPlaySound (juce::SynthesiserSound* sound) override;
    void startNote (int note, float velocity, juce::SynthesiserSound* sound, int pitchWheel) override;
    void stopNote (float velocity, bool allowTailOff) override;
    // Pitch bend reaches the engines through the synthesiser's per-sample bend buffer.
    void pitchWheelMoved (int) override {}
    void controllerMoved (int, int) override {}
    void aftertouchChanged (int value) override;
    void channelPressureChanged (int value) override;
    void renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples) override;
    using juce::SynthesiserVoice::renderNextBlock;
    /** Whether renderTwo() may take this voice: it sounds and no fade is pending. */
    bool canRenderWithAnother() const noexcept;
    /** renderNextBlock() for two voices that canRenderWithAnother(), a first: their filters run
        side by side. Each voice's sound is the one renderNextBlock() gives. */
    static void renderTwo (RyxVoice& a, RyxVoice& b, juce::AudioBuffer<float>& output, int startSample,
                           int numSamples);
    /** renderTwo() for four voices, in order: their filters run side by side, four to a loop
        where the machine allows it. */
    static void renderFour (const std::array<RyxVoice*, 4>& voices, juce::AudioBuffer<float>& output,
                            int startSample, int numSamples);

    /** An envelope section's Attack, Decay, Release, Sustain or Curve changed. */
    void parameterChanged (PluginParameter* parameter, double plainValue, double normalisedValue) override;

    /** Mono and legato play: moves the sounding voice to another note. */
    void playNote (int note, bool retrigger, float glideMs, float velocity);
    /** Mono play moved the voice to the key of note on channel: the note-offs, pedals and
        controllers of that key's channel reach it from now on. */
    void moveToKey (int note, int channel) noexcept;
    /** The note of the key the voice sounds for: the one it started with, or the last key mono
        play moved it to. */
    int getKeyNote() const noexcept { return movedKeyNote >= 0 ? movedKeyNote : getCurrentlyPlayingNote(); }
    /** The channel of that key, 0 when idle. */
    int getKeyChannel() const noexcept;
    /** The note the voice sounds or glides to, or the one it starts once its fade ends; -1 when
        idle. Audio thread, or while no block renders. */
    int getHeadingNote() const;
    bool isPlayingChannel (int midiChannel) const override;
    /** Restarts the envelopes, graphical envelopes and LFOs and takes the note's velocity. */
    void retriggerModulators (int sampleIndex, float velocity);
    /** The same note was struck again on another voice: this one fades out and stops. */
    void beginSameNoteFade();
    /** It sounds its key, which is down or held by a pedal: not released, and no fade about to
        end or restart its note. */
    bool holdsItsKey() const noexcept
    {
        return isVoiceActive() && !released && !fadeOutPending() &&
               (isKeyDown() || isSustainPedalDown() || isSostenutoPedalDown());
    }
    /** A legato handover in poly play: the other voice's envelope and graphical-envelope state. */
    void takeOverModulatorsFrom (const RyxVoice& other);

    /** Grows the scratch buffers; allocates only for a longer block than any before. */
    void ensureBufferSize (int numSamples);
    /** prepareToPlay: the block size, and every buffer a note start or render would otherwise
        grow on the audio thread. */
    void prepare (double sampleRate, int maximumBlockSize);

    WavetableOscVoice& getWavetableEngine (int i) const { return oscillators.getWavetableEngine (i); }
    SamplerOscVoice& getSamplerEngine (int i) const { return oscillators.getSamplerEngine (i); }
    const VoiceModulators& getModulators() const { return modulators; }
    const VoiceFilters& getFilters() const { return filters; }
    RyxModulationMatrix& getModMatrix() { return modMatrix; }
    RyxModulationMatrix& getMacroMatrix() { return macroMatrix; }

    RyxSynth& synth;
    const SynthParameters& parameters;
    int blockSize = defaultBlockSize;

    bool released = false;
    bool stealFadePending = false;
    bool monoFadePending = false;
    bool sameNoteFadePending = false;
    int fadeLength = initialFadeLength;
    int fadeInCounter = 0;
    int fadeOutRemaining = 0;
    bool handoverFadeIn = false;
    /** The first block after a (re)start repeats the re-trigger with the matrices applied. */
    std::atomic<bool> retriggerPending{false};
    float retriggerVelocity = 0.0f;
    /** Envelopes (bit k) whose knobs moved while running: a host may move them on any thread,
        so the audio thread applies them before its next block. */
    std::atomic<unsigned> envelopeSettingsPending{0};

private:
    bool fadeOutPending() const noexcept
    {
        return sameNoteFadePending || stealFadePending || monoFadePending;
    }
    /** What a note start and a re-triggering mono note share: filter banks, FM filters, the
        per-note sources and both matrices made ready. */
    void restartNoteState (int note, float velocity, float sampleRate);
    /** Starts the oscillators and modulators of a note struck earlier: at once, or once the
        stolen note's fade has ended. */
    void beginNote (int note, float velocity, int fromNote, bool glide);
    /** The render before the filters: modulators and oscillators. */
    void renderSources (int s0, int n);
    /** The render after the filters: volume, envelope, fades and the output. */
    void finishRender (juce::AudioBuffer<float>& output, int s0, int n);
    void runModulators (int s0, int n, bool isNewestVoice);
    const float* writeVoicePitch (int s0, int n);
    void applyVolume (int s0, int n);
    void applyHandoverFadeIn (int n);
    void writeOutput (juce::AudioBuffer<float>& output, int s0, int n);
    void endFadeOut();

    VoiceOscillators oscillators;
    VoiceFilters filters;
    VoiceModulators modulators;
    RyxModulationDestination volumeAll{"Volume All", "Volume All", false};
    RyxModulationDestination pitchCoarseAll{"Pitch Coarse All", "Pitch Coarse All", false};
    RyxModulationDestination pitchFineAll{"Pitch Fine All", "Pitch Fine All", false};
    VoiceBuffers buffers;
    bool insideSplitRender = false;

    /** The key a mono move took the voice to; -1 and 0 until one does. */
    int movedKeyNote = -1;
    int movedKeyChannel = 0;

    /** The note began and no block has rendered it yet; a glide would start from this note. */
    bool noteUnsounded = false;
    int unsoundedPitchFrom = 0;

    int deferredNote = 0;
    float deferredVelocity = 0.0f;
    float deferredGlideMs = 0.0f;
    bool deferredRetrigger = false;
    int deferredFromNote = 0;
    bool deferredGlide = false;

    RyxModulationSourceValue keytrackSource{"Keytrack", "Keytrack", false};
    RyxModulationSourceValue velocitySource{"Velocity", "Velocity", false};
    RyxModulationSourceValue afterTouchSource{"After Touch", "After Touch", false};
    RyxModulationSourceValue channelPressureSource{"Channel Pressure", "Channel Pressure", false};
    RyxModulationMatrix modMatrix;
    RyxModulationMatrix macroMatrix;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxVoice)
};
