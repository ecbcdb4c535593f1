// The order of the statements below is the host's parameter order.
#include "synth/SynthParameterCreator.h"

#include "core/OscMixerChannel.h"
#include "synth/RyxSynth.h"
#include "synth/WavetableOscVoice.h"
#include "synth/filters/SynthFilter.h"
#include "synth/filters/SynthFilterBank.h"
#include "synth/modulation/TempoSync.h"

namespace
{
// The unit label shared by the LFO and G-Env phase parameters.
const juce::String degreesLabel (juce::CharPointer_UTF8 ("\xc2\xb0"));
/** The host range of a filter's or an LFO's "type" leaves room for more types. */
constexpr int maxTypeValue = 63;

// An unchecked downcast: correct only while OscMixerChannel::create puts a parameter of exactly
// this type at the index it is read from.
template <typename ParameterType>
ParameterType* typed (PluginParameter* parameter)
{
    return static_cast<ParameterType*> (parameter);
}
} // namespace

// Both references are kept, so the processor and the records must outlive the creator.
SynthParameterCreator::SynthParameterCreator (juce::AudioProcessor& processor, SynthParameters& records)
    : owner (processor), parameters (records)
{
}

juce::StringArray SynthParameterCreator::filterTypeNames()
{
    // The texts come from the filter bank itself: a temporary bank, "none" in front.
    static const juce::StringArray names = [] {
        juce::StringArray texts{"none"};
        texts.addArray (SynthFilterBank().getFilterNames());
        return texts;
    }();
    return names;
}

FloatParameterMod* SynthParameterCreator::addVoiceDestination (const juce::String& id,
                                                               const juce::String& name,
                                                               const juce::String& label, float minimum,
                                                               float maximum, float defaultPlain)
{
    // The display name fills every name argument, so all places that name this destination show
    // the same text.
    return add (new FloatParameterMod (id, name, name, name, label, true, minimum, maximum, defaultPlain));
}

IntParameter* SynthParameterCreator::addInt (const juce::String& id, const juce::String& name, int minimum,
                                             int maximum, int defaultPlain, const juce::StringArray& texts)
{
    // Built with an empty label; the texts are set even when the list is empty.
    auto* p = add (new IntParameter (id, name, {}, minimum, maximum, defaultPlain));
    p->setValueTexts (texts);
    return p;
}

BoolParameter* SynthParameterCreator::addBool (const juce::String& id, const juce::String& name,
                                               bool defaultState)
{
    return add (new BoolParameter (id, name, {}, defaultState));
}

FloatParameter* SynthParameterCreator::addFloat (const juce::String& id, const juce::String& name,
                                                 const juce::String& label, float minimum, float maximum,
                                                 float defaultPlain)
{
    return add (new FloatParameter (id, name, label, minimum, maximum, defaultPlain));
}

//==================================================================================================
void SynthParameterCreator::createAll (float cutoffCentre)
{
    // Each call adds its parameters to the processor, so calling this and also a single create*
    // group would add that group twice.
    createSections (cutoffCentre);
    createFilterMaster();
    createDrift();
    createGlide();
    createKeyboard();
    createOutputGain();
}

void SynthParameterCreator::createSections (float cutoffCentre)
{
    // Oscillators come before samplers, and each block's mixer-channel parameters come before its
    // own.
    for (int n = 0; n < SynthParameters::numOscillators; ++n)
        createOscillator (parameters.oscillators[(size_t) n], n);
    for (int n = 0; n < SynthParameters::numOscillators; ++n)
        createSampler (parameters.samplers[(size_t) n], n);

    // Fetched once and passed to every filter, so all filter slots share one list of type texts.
    const auto typeNames = filterTypeNames();
    for (int n = 0; n < SynthParameters::numFilters; ++n)
        createFilter (parameters.filters[(size_t) n], n, typeNames, cutoffCentre);
    for (int n = 0; n < SynthParameters::numLfos; ++n)
        createLfo (parameters.lfos[(size_t) n], n);

    auto& envelopes = parameters.envelopes;
    createEnvelope (envelopes[SynthParameters::ampEnvelope], "Amp Env", false);
    createEnvelope (envelopes[SynthParameters::filterEnvelope], "Filter Env", false);
    // Modulation envelopes are numbered from 1 after the amp and filter envelopes, so index
    // firstModEnvelope becomes "Mod Env 1"; only these get an Amount parameter.
    for (int k = SynthParameters::firstModEnvelope; k < SynthParameters::numEnvelopes; ++k)
        createEnvelope (envelopes[(size_t) k],
                        "Mod Env " + juce::String (k - SynthParameters::firstModEnvelope + 1), true);

    for (int n = 0; n < SynthParameters::numGEnvs; ++n)
        createGEnv (parameters.gEnvs[(size_t) n], n);
}

void SynthParameterCreator::createMixerChannel (OscMixerParameters& block, const juce::String& namePrefix,
                                                const juce::String& idSuffix,
                                                const juce::String& modulationNamePrefix)
{
    // OscMixerChannel::create fills this array, and each field below is read back by the index
    // constant for its role.
    juce::Array<PluginParameter*> channel;
    OscMixerChannel::create (owner, channel, namePrefix, idSuffix, modulationNamePrefix, namePrefix);

    using C = OscMixerChannel;
    block.solo = typed<BoolParameter> (channel[C::solo]);
    block.mute = typed<BoolParameter> (channel[C::mute]);
    block.pan = typed<PanParameterMod> (channel[C::pan]);
    block.oscGain = typed<FloatParameterMod> (channel[C::oscGain]);
    block.oscGainEnv = typed<FloatParameterMod> (channel[C::oscGainEnv]);
    block.filter = typed<FloatParameterMod> (channel[C::filter]);
    block.filterBypass = typed<BoolParameter> (channel[C::filterBypass]);
    block.octave = typed<IntParameter> (channel[C::octave]);
    block.semi = typed<IntParameter> (channel[C::semi]);
    block.fine = typed<IntParameter> (channel[C::fine]);
    block.velocity = typed<FloatParameterMod> (channel[C::velocity]);
    block.keyTrack = typed<FloatParameterMod> (channel[C::keyTrack]);
    block.pitchCoarse = typed<FloatParameterMod> (channel[C::pitchCoarse]);
    block.pitchFine = typed<FloatParameterMod> (channel[C::pitchFine]);
    block.retrig = typed<BoolParameter> (channel[C::retrig]);
}

void SynthParameterCreator::createOscillator (OscParameters& block, int index)
{
    // Display names count from 1 and IDs from 0: index 0 gives "Osc 1 " and "Osc0", so morph gets
    // the ID "morphOsc0" and the name "Osc 1 Morph".
    const auto prefix = "Osc " + juce::String (index + 1) + " ";
    const auto suffix = "Osc" + juce::String (index);
    createMixerChannel (block, prefix, suffix, prefix);

    // Joins key and suffix for the ID, and prefix and label for the name.
    auto destination = [&] (const char* key, const char* label, const char* unit, float lo, float hi,
                            float def) {
        return addVoiceDestination (key + suffix, prefix + label, unit, lo, hi, def);
    };

    block.morph = destination ("morph", "Morph", "%", 0.0f, 100.0f, 0.0f);
    block.phase = destination ("phase", "Phase", "%", 0.0f, 100.0f, 0.0f);
    block.phase->alwaysModulated = true;
    block.pulseWidth = destination ("pulseWidth", "Pulse Width", "%", 0.0f, 100.0f, 0.0f);
    block.sync = destination ("sync", "Sync", "", 0.0f, 100.0f, 0.0f);
    block.FMamount = destination ("FMamount", "FM amount", "%", 0.0f, 100.0f, 0.0f);
    // The default depends on the oscillator: index 0 picks "Osc 2", index 1 picks "Osc 3" and
    // index 2 picks "Sub".
    block.FMsource =
        addInt ("FMsource" + suffix, prefix + "FM source", 0, 2, index, {"Osc 2", "Osc 3", "Sub"});
    block.fmFilter = addInt ("fmFilter" + suffix, prefix + "FM filter", 0, 7, 0, {"Off", "1k", "2.5k", "5k"});
    // Only the first oscillator starts with one unison voice; the others start at 0.
    // SynthBlockControls copies this count into numUnisonVoices each block.
    block.numVoices = addInt ("numVoices" + suffix, prefix + "Num Voices", 0, WavetableOscVoice::maxUnison,
                              index == 0 ? 1 : 0);
    block.detune = destination ("detune", "Detune", "%", 0.0f, 100.0f, 50.0f);
    block.shape = destination ("shape", "Shape", "%", -100.0f, 100.0f, 0.0f);
    block.subType = addInt ("subType" + suffix, prefix + "Sub Wave", 0, 2, 0, {"Square", "Triangle", "Sine"});
    block.subType->automatable = false;
    block.sub = destination ("sub", "Sub", "%", 0.0f, 100.0f, 0.0f);
    block.width = destination ("width", "Width", "%", 0.0f, 100.0f, 100.0f);
    // Matrix rows name this one by its ID; menus show its display name.
    const auto morphVelocityId = "morphVelocity" + suffix;
    // Bipolar percent; SynthBlockControls divides the plain value by 100, so morphVelocity ranges
    // from -1 to 1.
    block.morphVelocity =
        add (new FloatParameterMod (morphVelocityId, prefix + "Morph Velocity", morphVelocityId,
                                    prefix + "Morph Velocity", "%", true, -100.0f, 100.0f, 0.0f));
}

void SynthParameterCreator::createSampler (SamplerParameters& block, int index)
{
    // Display names count the samplers after the three oscillators; modulation names from 1.
    const auto prefix = "Sampler " + juce::String (index + 4) + " ";
    // Index 0 gives "Sampler 4 " for display, "SamplerOsc0" for IDs and "Sampler 1 " for
    // modulation names.
    const auto suffix = "SamplerOsc" + juce::String (index);
    const auto modulationPrefix = "Sampler " + juce::String (index + 1) + " ";
    createMixerChannel (block, prefix, suffix, modulationPrefix);

    auto destination = [&] (const char* key, const char* label, const char* unit, float lo, float hi,
                            float def) {
        // Unlike the oscillators' destinations, the modulation name uses the sampler's own count
        // and not the display prefix.
        return add (new FloatParameterMod (key + suffix, prefix + label, modulationPrefix + label,
                                           prefix + label, unit, true, lo, hi, def));
    };

    // SynthBlockControls reads this one as a plain value in Hz; the skew puts 300 Hz at the centre
    // of the range.
    block.hiPass = destination ("hiPass", "HiPass", "Hz", 0.0f, 20000.0f, 0.0f);
    block.hiPass->setSkewForCentre (300.0f);
    block.start = destination ("start", "Start", "%", 0.0f, 100.0f, 0.0f);
    block.start->meta = true;
    // End starts at 100 and start at 0, so the default span covers the full range.
    block.end = destination ("end", "End", "%", 0.0f, 100.0f, 100.0f);
    block.end->meta = true;
    block.loopStart = destination ("loopStart", "LoopStart", "%", 0.0f, 100.0f, 0.0f);
    block.xFade = destination ("xFade", "xFade", "%", 0.0f, 100.0f, 0.0f);
    block.reverse = addBool ("reverse" + suffix, prefix + "Reverse", false);
    block.loop = addBool ("loop" + suffix, prefix + "Loop", true);
}

void SynthParameterCreator::createFilter (FilterParameters& block, int index,
                                          const juce::StringArray& typeNames, float cutoffCentre)
{
    const auto prefix = "Filter " + juce::String (index + 1) + " ";
    const auto suffix = "Filter" + juce::String (index);

    // The host range reaches 63, but SynthBlockControls clamps the value to the bank's type count.
    block.type = addInt ("type" + suffix, prefix + "Type", 0, maxTypeValue, 0, typeNames);
    // cutoffCentre is both the default and the skew centre, so a new filter starts at the middle
    // of its range.
    block.freq = addVoiceDestination ("freq" + suffix, prefix + "Freq", "Hz", SynthFilter::minCutoff,
                                      SynthFilter::maxCutoff, cutoffCentre);
    block.freq->setSkewForCentre (cutoffCentre);
    // Resonance starts at its minimum.
    block.res = addVoiceDestination ("res" + suffix, prefix + "Res", {}, SynthFilter::minResonance,
                                     SynthFilter::maxResonance, SynthFilter::minResonance);
    block.drive = addVoiceDestination ("drive" + suffix, prefix + "Drive", "%", 0.0f, 100.0f, 0.0f);
    block.env = addVoiceDestination ("env" + suffix, prefix + "Env", "%", -100.0f, 100.0f, 0.0f);
    // Velocity and key tracking are plain float parameters, not per-voice destinations, and their
    // IDs start with a capital letter, e.g. "VelocityFilter0".
    block.velocity = addFloat ("Velocity" + suffix, prefix + "Velocity", "%", -100.0f, 100.0f, 0.0f);
    block.keyTrack = addFloat ("KeyTrack" + suffix, prefix + "Key Track", "%", -100.0f, 100.0f, 0.0f);
}

void SynthParameterCreator::createLfo (LfoParameters& block, int index)
{
    const auto prefix = "LFO " + juce::String (index + 1) + " ";
    const auto suffix = "LFO" + juce::String (index);

    // Twelve named shapes, the six plain ones followed by their mono versions, inside the 0..63
    // host range.
    block.type = addInt ("type" + suffix, prefix + "Type", 0, maxTypeValue, 0,
                         {"SINE", "SQUARE", "TRIANGLE", "SAW-UP", "SAW-DOWN", "S/H", "SINE MONO",
                          "SQUARE MONO", "TRIANGLE MONO", "SAW-UP MONO", "SAW-DOWN MONO", "S/H MONO"});
    block.delay = addVoiceDestination ("delay" + suffix, prefix + "Delay", "sec", 0.0f, 10.0f, 0.0f);
    block.delay->setSkewForCentre (1.0f);
    // Rate runs from 0.005 to 200 Hz, with a default of 2 and 5 Hz at the centre.
    block.rate = addVoiceDestination ("rate" + suffix, prefix + "Rate", "Hz", 0.005f, 200.0f, 2.0f);
    block.rate->setSkewForCentre (5.0f);
    block.syncRate = addInt ("syncRate" + suffix, prefix + "Rate (Synced)", 0, TempoSync::numRates - 1, 0,
                             TempoSync::getRateTexts());
    block.depth = addVoiceDestination ("depth" + suffix, prefix + "Depth", "%", 0.0f, 100.0f, 0.0f);
    const auto phaseName = prefix + "Phase";
    // Uses the degrees parameter type and label, but its stored range is 0..100, like the percent
    // controls.
    block.phase = add (new DegreesParameterMod ("phase" + suffix, phaseName, phaseName, phaseName,
                                                degreesLabel, true, 0.0f, 100.0f, 0.0f));
    block.sym = addFloat ("sym" + suffix, prefix + "Sym", "%", 0.0f, 100.0f, 0.0f);
    block.loop = addBool ("loop" + suffix, prefix + "Loop", true);
    block.retrig = addBool ("retrig" + suffix, prefix + "Retrig", false);
    block.sync = addBool ("sync" + suffix, prefix + "Sync", false);
}

void SynthParameterCreator::createEnvelope (EnvelopeParameters& block, const juce::String& section,
                                            bool withAmount)
{
    // IDs drop the blanks: "Amp Env" gives "AmpEnvAttack", and "Mod Env 1" gives "ModEnv1Attack".
    const auto idPrefix = section.removeCharacters (" ");
    const auto prefix = section + " ";
    constexpr float attackDecayCentre = 0.5f;

    // The style's display name has no blank before "Style".
    block.style = addInt (idPrefix + "Style", section + "Style", 0, 7, 0,
                          {"RYX 1", "RYX 2", "ANALOG", "RYX 1  ANALOG"});
    // Attack, decay and release share a 0.5 s centre over ranges up to 60 s. Release alone cannot
    // reach 0; its floor is 0.02 s. Decay starts at its 60 s maximum.
    block.attack = addVoiceDestination (idPrefix + "Attack", prefix + "Attack", "sec", 0.0f, 60.0f, 0.001f);
    block.attack->setSkewForCentre (attackDecayCentre);
    block.decay = addVoiceDestination (idPrefix + "Decay", prefix + "Decay", "sec", 0.0f, 60.0f, 60.0f);
    block.decay->setSkewForCentre (attackDecayCentre);
    block.release =
        addVoiceDestination (idPrefix + "Release", prefix + "Release", "sec", 0.02f, 60.0f, 0.02f);
    block.release->setSkewForCentre (attackDecayCentre);
    const auto sustainName = prefix + "Sustain";
    // Sustain is a decibels parameter over 0..100 that starts at 100.
    block.sustain = add (new DecibelsParameterMod (idPrefix + "Sustain", sustainName, sustainName,
                                                   sustainName, {}, true, 0.0f, 100.0f, 100.0f));
    block.curve = addVoiceDestination (idPrefix + "Curve", prefix + "Curve", "%", 0.0f, 100.0f, 0.0f);
    block.velocity =
        addVoiceDestination (idPrefix + "Velocity", prefix + "Velocity", "%", -100.0f, 100.0f, 0.0f);
    // Without an amount, block.amount keeps whatever value the record already held.
    if (withAmount)
        block.amount =
            addVoiceDestination (idPrefix + "Amount", prefix + "Amount", "%", -100.0f, 100.0f, 0.0f);
}

void SynthParameterCreator::createGEnv (GEnvParameters& block, int index)
{
    const auto prefix = "G-Env " + juce::String (index + 1) + " ";
    // IDs drop the hyphen and count from 0: index 0 gives "GEnv0Rate" under the display prefix
    // "G-Env 1 ".
    const auto idPrefix = "GEnv" + juce::String (index);

    // Shown as "Depth", named "Amount" in matrix rows.
    block.amount = add (new FloatParameterMod (idPrefix + "Amount", prefix + "Depth", prefix + "Amount",
                                               prefix + "Depth", "%", true, 0.0f, 100.0f, 100.0f));
    // Unlike the LFO rate, this one can reach 0 Hz; the default is 1 and the centre is 5.
    block.rate = addVoiceDestination (idPrefix + "Rate", prefix + "Rate", "Hz", 0.0f, 200.0f, 1.0f);
    block.rate->setSkewForCentre (5.0f);
    // This ID puts "syncRate" in lower case after the prefix, e.g. "GEnv0syncRate", unlike the
    // capitalised suffixes beside it.
    block.syncRate = addInt (idPrefix + "syncRate", prefix + "Rate (Synced)", 0, TempoSync::numRates - 1, 0,
                             TempoSync::getRateTexts());
    const auto phaseName = prefix + "Phase";
    block.phase = add (new DegreesParameterMod (idPrefix + "Phase", phaseName, phaseName, phaseName,
                                                degreesLabel, true, 0.0f, 100.0f, 1.0f));
    // Loop is off by default here, while the LFO's loop defaults to on.
    block.loop = addBool (idPrefix + "Loop", prefix + "Loop", false);
    block.retrig = addBool (idPrefix + "Retrig", prefix + "Retrig", false);
    block.sync = addBool (idPrefix + "Sync", prefix + "Sync", false);
}

//==================================================================================================
void SynthParameterCreator::createFilterMaster()
{
    auto& p = parameters;
    p.filtersParallel = addInt ("filtersParallel", "Filters Parallel", 0, 1, 0, {"serial", "parallel"});
    // Its default and centre stay at 300 Hz whatever cutoffCentre the slots got.
    // SynthBlockControls adds its normalised value to each slot's, and does the same for the
    // master resonance.
    p.filterMasterFreq = addVoiceDestination ("FilterMasterFreq", "Filter Master Freq", "Hz",
                                              SynthFilter::minCutoff, SynthFilter::maxCutoff, 300.0f);
    p.filterMasterFreq->setSkewForCentre (300.0f);
    p.filterMasterRes =
        addVoiceDestination ("FilterMasterRes", "Filter Master Res", {}, SynthFilter::minResonance,
                             SynthFilter::maxResonance, SynthFilter::minResonance);
}

void SynthParameterCreator::createDrift()
{
    parameters.envDrift = addFloat ("EnvDrift", "Env Drift", "%", 0.0f, 100.0f, 0.0f);
    parameters.pitchDrift = addFloat ("PitchDrift", "Pitch Drift", "%", 0.0f, 100.0f, 0.0f);
}

void SynthParameterCreator::createGlide()
{
    parameters.legato = addBool ("legato", "Legato", false);
    parameters.slide = addBool ("slide", "Slide", false);
    // Has no label; SynthBlockControls copies the plain value into glideTimeMs, so 0..10000 is in
    // milliseconds, with 500 at the centre.
    parameters.portamento = addFloat ("portamento", "Portamento", {}, 0.0f, 10000.0f, 0.0f);
    parameters.portamento->setSkewForCentre (500.0f);
}

void SynthParameterCreator::createKeyboard()
{
    auto& p = parameters;
    p.bendRange = addInt ("bendRange", "Bend Range", 1, 24, 1);
    // Defaults to the full voice count, which SynthBlockControls passes to setVoiceLimit every
    // block.
    p.poly = addInt ("poly", "Poly", 1, RyxSynth::maxVoices, RyxSynth::maxVoices);
    p.mono = addBool ("mono", "Mono", false);
    // Covers 0..127, with 64 as the default.
    p.keytrackCenter = addInt ("keytrackCenter", "Keytrack Center", 0, 127, 64);
}

void SynthParameterCreator::createOutputGain()
{
    constexpr auto silentDb = OscMixerChannel::silentGainDb;
    // Attenuation only: the range runs from silentDb up to 0 dB with a default of 0, so the output
    // gain starts at a factor of 1, and applyOutputGain does nothing while it rests there.
    parameters.outGain = addFloat ("outGain", "Output Gain", "dB", silentDb, 0.0f, 0.0f);
    // The lowest whole value reads "-inf", matching linearGain, which turns silentDb into an exact
    // 0.
    parameters.outGain->setValueText ((int) silentDb, "-inf");
}
