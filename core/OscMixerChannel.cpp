/*
 * Builds the fifteen mixer-channel parameters of one oscillator. Small lambdas create each
 * parameter kind, store it at its enum slot in block and register it with processor, and the calls
 * run in the enum's order. IDs join a base to idSuffix and names join namePrefix to a word.
 * Modulatable rows take their modulation names from modPrefix and modDisplayPrefix.
 */
#include "core/OscMixerChannel.h"

#include "core/BoolParameter.h"
#include "core/FloatParameterMod.h"
#include "core/IntParameter.h"
#include "core/PanParameterMod.h"

void OscMixerChannel::create (juce::AudioProcessor& processor, juce::Array<PluginParameter*>& block,
                              const juce::String& namePrefix, const juce::String& idSuffix,
                              const juce::String& modPrefix, const juce::String& modDisplayPrefix)
{
    // Grows a short block so that each set writes at its own index; a longer block keeps its later
    // entries.
    if (block.size() < numParameters)
        block.resize (numParameters);

    auto add = [&] (Index index, PluginParameter* p) {
        block.set (index, p);
        processor.addParameter (p);
        return p;
    };
    auto toggle = [&] (Index index, const char* id, const char* word) {
        add (index, new BoolParameter (id + idSuffix, namePrefix + word, {}, false));
    };
    auto integer = [&] (Index index, const char* id, const char* word, int lo, int hi) {
        add (index, new IntParameter (id + idSuffix, namePrefix + word, {}, lo, hi, 0));
    };
    // Modulatable rows: modulation names from the prefixes, or the parameter's own ID and name.
    auto modulatable = [&] (Index index, const char* id, const char* word, const char* modWord,
                            const juce::String& label, float lo, float hi, float def) {
        const juce::String paramId = id + idSuffix, name = namePrefix + word;
        const bool ownNames = modWord == nullptr;
        // With a modWord, the modulation name uses modWord but the display name uses the
        // parameter's word: volume gets modPrefix + "Gain" as its name and modDisplayPrefix +
        // "Volume" for display.
        auto* p = new FloatParameterMod (paramId, name, ownNames ? paramId : modPrefix + modWord,
                                         ownNames ? name : modDisplayPrefix + word, label, true, lo, hi, def);
        add (index, p);
        return p;
    };

    toggle (solo, "solo", "Solo");
    toggle (mute, "mute", "Mute");
    add (pan, new PanParameterMod ("pan" + idSuffix, namePrefix + "Pan", modPrefix + "Pan",
                                   modDisplayPrefix + "Pan", {}, true, 0.0f, 100.0f, 50.0f));

    // Plain range -61..0 dB with default -10 dB.
    auto* volume = modulatable (oscGain, "oscGain", "Volume", "Gain", "dB", silentGainDb, 0.0f, -10.0f);
    volume->setSkewForCentre (-10.0f);
    // The text is keyed by the rounded plain value, so anything from -61 up to below -60.5 dB
    // reads "-inf".
    volume->setValueText ((int) silentGainDb, "-inf");

    modulatable (oscGainEnv, "oscGainEnv", "Gain (Env)", "Gain (Env)", {}, 0.0f, 1.0f, 0.0f)->automatable =
        false;
    modulatable (filter, "filter", "Filter", "Filter", "%", 0.0f, 100.0f, 50.0f);
    toggle (filterBypass, "filterBypass", "Filter Bypass");
    integer (octave, "octave", "Octave", -3, 3);
    integer (semi, "semi", "Semi", -7, 7);
    integer (fine, "fine", "Fine", -99, 99);
    // A null modWord makes velocity and key track use their own unprefixed ID and name as
    // modulation names.
    modulatable (velocity, "velocity", "Velocity", nullptr, "%", -100.0f, 100.0f, 0.0f);
    modulatable (keyTrack, "keyTrack", "Key Track", nullptr, "%", 0.0f, 100.0f, 100.0f);

    auto* coarse =
        modulatable (pitchCoarse, "pitchCoarse", "Pitch Coarse", "Pitch Coarse", "%", -100.0f, 100.0f, 0.0f);
    // Coarse pitch is hidden from host automation and flagged as always modulated.
    coarse->automatable = false;
    coarse->alwaysModulated = true;

    modulatable (pitchFine, "pitchFine", "Pitch Fine", "Pitch Fine", "%", -1.0f, 1.0f, 0.0f)->automatable =
        false;
    toggle (retrig, "retrig", "Retrig");
}
