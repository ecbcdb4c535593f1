#pragma once

#include "synth/SynthParameters.h"

/** Builds the synthesiser's parameters and fills the records of a SynthParameters with them.
    Each parameter is added to the owning processor the moment it is built, so the order of the
    calls is the host's parameter order: the sections first, then the instrument-wide groups,
    between which the owner adds its own parameters. createAll() builds everything with nothing
    between, for a synthesiser without the instrument around it. The ranges the engine relies on
    come from the engine's own constants. Message thread, while the owner is built. */
class SynthParameterCreator
{
public:
    /** The cutoff's centre (and default) when no setting says otherwise. */
    static constexpr float defaultCutoffCentre = 500.0f;

    /** owner takes every parameter; records are filled in parameters. */
    SynthParameterCreator (juce::AudioProcessor& owner, SynthParameters& parameters);

    /** Oscillators, samplers, filters, LFOs, envelopes and graphical envelopes, in host order.
        cutoffCentre is the filters' "freq" skew centre and default (inside the cutoff range). */
    void createSections (float cutoffCentre);
    /** "filtersParallel", "FilterMasterFreq", "FilterMasterRes". */
    void createFilterMaster();
    /** "EnvDrift", "PitchDrift". */
    void createDrift();
    /** "legato", "slide", "portamento". */
    void createGlide();
    /** "bendRange", "poly", "mono", "keytrackCenter". */
    void createKeyboard();
    /** "outGain". */
    void createOutputGain();
    /** All of the above in their order. */
    void createAll (float cutoffCentre = defaultCutoffCentre);

    /** "none", then the filter models' names: the texts of a filter's "type". */
    static juce::StringArray filterTypeNames();

private:
    void createMixerChannel (OscMixerParameters& block, const juce::String& namePrefix,
                             const juce::String& idSuffix, const juce::String& modulationNamePrefix);
    void createOscillator (OscParameters& block, int index);
    void createSampler (SamplerParameters& block, int index);
    void createFilter (FilterParameters& block, int index, const juce::StringArray& typeNames,
                       float cutoffCentre);
    void createLfo (LfoParameters& block, int index);
    void createEnvelope (EnvelopeParameters& block, const juce::String& section, bool withAmount);
    void createGEnv (GEnvParameters& block, int index);

    template <typename ParameterType>
    ParameterType* add (ParameterType* parameter)
    {
        owner.addParameter (parameter);
        return parameter;
    }
    /** A per-voice modulation destination named (and described) by its display name. */
    FloatParameterMod* addVoiceDestination (const juce::String& id, const juce::String& name,
                                            const juce::String& label, float minimum, float maximum,
                                            float defaultPlain);
    IntParameter* addInt (const juce::String& id, const juce::String& name, int minimum, int maximum,
                          int defaultPlain, const juce::StringArray& texts = {});
    BoolParameter* addBool (const juce::String& id, const juce::String& name, bool defaultState);
    FloatParameter* addFloat (const juce::String& id, const juce::String& name, const juce::String& label,
                              float minimum, float maximum, float defaultPlain);

    juce::AudioProcessor& owner;
    SynthParameters& parameters;
};
