#pragma once

#include "core/SectionParameters.h"

#include <array>
#include <vector>

struct HostPosition;
struct PeakMeterDSP;
class FloatParameter;
class RyxGEnv;
class RyxModulationSource;

/** What the synthesiser reads of the instrument around it, as typed handles: the records of its
    sections' parameters, the instrument-wide parameters it follows, the master graphical
    envelopes, the host position, the oscillator meters it fills and the modulation sources other
    devices offer its matrices. Whoever owns all of these (the processor, or a test) fills one
    once, after the parameters exist and before the voices are built, and binds it to the
    synthesiser; everything it points at outlives the synthesiser's voices. The handles are read
    on the audio thread, the records never change after binding. */
struct SynthParameters
{
    static constexpr int numOscillators = 3; // of each kind: wavetable, then sampler
    static constexpr int numSlots = 2 * numOscillators;
    static constexpr int numFilters = 2;
    static constexpr int numLfos = 3;
    static constexpr int numGEnvs = 3;

    /** The envelopes in the voice's order. */
    enum Envelope
    {
        ampEnvelope = 0,
        filterEnvelope = 1,
        firstModEnvelope = 2,
        numEnvelopes = firstModEnvelope + 4
    };

    /** The mixer channel of oscillator slot 0-5 (three wavetable, then three sampler oscillators). */
    const OscMixerParameters& mixer (int slot) const
    {
        if (slot < numOscillators)
            return oscillators[(size_t) slot];
        return samplers[(size_t) (slot - numOscillators)];
    }

    std::array<OscParameters, numOscillators> oscillators;
    std::array<SamplerParameters, numOscillators> samplers;
    std::array<FilterParameters, numFilters> filters;
    std::array<LfoParameters, numLfos> lfos;
    std::array<EnvelopeParameters, numEnvelopes> envelopes;
    std::array<GEnvParameters, numGEnvs> gEnvs;

    // Instrument-wide parameters.
    IntParameter* filtersParallel = nullptr;
    FloatParameterMod* filterMasterFreq = nullptr;
    FloatParameterMod* filterMasterRes = nullptr;
    FloatParameter* envDrift = nullptr;
    FloatParameter* pitchDrift = nullptr;
    BoolParameter* legato = nullptr;
    BoolParameter* slide = nullptr;
    FloatParameter* portamento = nullptr;
    IntParameter* bendRange = nullptr;
    IntParameter* poly = nullptr;
    BoolParameter* mono = nullptr;
    IntParameter* keytrackCenter = nullptr;
    FloatParameter* outGain = nullptr;

    /** The master graphical envelopes "G-Env 1" .. "G-Env 3", whose nodes the voices copy. */
    std::array<const RyxGEnv*, numGEnvs> gEnvDocuments{};
    /** The host's play head as read at the start of the block. */
    const HostPosition* hostPosition = nullptr;
    /** Left and right per oscillator slot; the voices gather into them. */
    std::array<PeakMeterDSP*, 2 * numSlots> oscillatorMeters{};
    /** Every parameter of the instrument; the voices' matrices take the per-voice destinations. */
    const juce::Array<juce::AudioProcessorParameter*>* allParameters = nullptr;
    /** Sources of other devices, added to every voice's matrices after the voice's own. */
    std::vector<RyxModulationSource*> externalSources;
};
