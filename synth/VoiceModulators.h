#pragma once

#include "synth/modulation/LFOGenerator.h"
#include "synth/modulation/RyxADSR.h"
#include "synth/modulation/RyxGEnv.h"

#include <array>
#include <memory>

class PluginParameter;
class RyxModulationMatrix;
class RyxSynth;
struct EnvelopeParameters;
struct SynthParameters;

/** The modulation sources of one voice and the way the voice drives them from their sections'
    parameters: six envelopes ("Amp Env", "Filter Env", "Mod Env 1" .. "Mod Env 4"), three LFOs
    and copies of the three master graphical envelopes.

    Audio thread, inside the voice's note handling and render; an envelope also takes changed
    settings on whichever thread changes its section's parameters. */
class VoiceModulators
{
public:
    enum EnvelopeIndex
    {
        ampEnv = 0,
        filterEnv = 1,
        firstModEnv = 2
    };
    static constexpr int numEnvelopes = 6;
    static constexpr int numLfos = 3;
    static constexpr int numGEnvs = 3;
    /** The block size a graphical-envelope copy is prepared with at a note start. */
    static constexpr int gEnvStartBlock = 512;

    VoiceModulators (RyxSynth& synth, float holdSeconds);

    /** LFOs, envelopes, then the graphical envelopes, as sources of the voice's "ModMatrix". */
    void registerSources (RyxModulationMatrix& modMatrix);
    void prepare (double sampleRate, int blockSize);

    /** Note start or re-trigger: every envelope (the Mod Envs only when connected) and every
        connected graphical envelope start again, reading modulated settings at sampleIndex. */
    void retrigger (int sampleIndex, float velocity, double sampleRate, bool retriggerPending);
    void restartLfo (int index, float phasePoints, bool retrigger);

    /** Applies an envelope section's times, sustain and curve to envelope k (voice order). With
        modulation, modulated settings are read at sampleIndex (audio thread); without, from a
        parameter change on its own thread. */
    void updateEnvelopeSettings (int k, bool withModulation, int sampleIndex, bool retriggerPending);
    /** The envelope whose Attack, Decay, Release, Sustain or Curve this is; -1 for none. */
    int envelopeFollowing (const PluginParameter* parameter) const;
    /** The section of envelope k (voice order). */
    const EnvelopeParameters& sectionOf (int k) const;

    void releaseEnvelopes();
    /** The filter and amplitude envelopes and the connected Mod Envs; the filter envelope's block
        is copied into filterEnvCopy (from 0). */
    void computeEnvelopes (int startSample, int numSamples, juce::AudioBuffer<float>& filterEnvCopy);
    /** Graphical envelopes, then LFOs (answering the synthesiser's phase-capture requests). */
    void updateForBlock();
    /** Some connected LFO or graphical envelope has a connected setting. */
    bool needsPerSampleMode() const;
    /** Takes the modulated LFO and graphical-envelope settings at one sample. */
    void refreshAtSample (int sample, bool firstOfBlock);
    /** A legato handover: every envelope's and graphical envelope's state. */
    void copyStateFrom (const VoiceModulators& other);

    RyxADSR& getEnvelope (int k) const { return *envelopes[(size_t) k]; }
    LFOGenerator& getLfo (int i) const { return *lfos[(size_t) i]; }
    RyxGEnv& getGEnv (int i) const { return *gEnvs[(size_t) i]; }

private:
    LFOGenerator::BlockSettings lfoSettings (int i) const;
    RyxGEnv::Settings gEnvSettings (int i) const;

    RyxSynth& synth;
    const SynthParameters& parameters;
    std::array<std::unique_ptr<RyxADSR>, numEnvelopes> envelopes;
    std::array<std::unique_ptr<LFOGenerator>, numLfos> lfos;
    std::array<std::unique_ptr<RyxGEnv>, numGEnvs> gEnvs;
    // Envelope drift draws: one generator for the render, one for parameter changes made on
    // other threads.
    juce::Random renderRandom, listenerRandom;

    JUCE_DECLARE_NON_COPYABLE (VoiceModulators)
};
