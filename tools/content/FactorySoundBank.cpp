/*
 * Gathers the factory sound groups into one list and supplies the helpers their designs share.
 * Each helper builds parameter names from a prefix and fills one insert slot or parameter group
 * through SoundDesigner's chained calls.
 */
#include "FactorySoundBank.h"

#include "fx/FxTypes.h"

namespace
{
/** The slot the delays use: the fourth insert, whose default type is the delay. */
constexpr int delaySlot = 3;
/** The reverb goes last, after the delay, so the echoes sit in the room. */
constexpr int reverbSlot = 4;
constexpr int chorusSlot = 0;
} // namespace

std::vector<FactorySound> FactorySoundBank::all()
{
    std::vector<FactorySound> sounds;
    // The groups are joined in this order, so the first lead is the first sound in the list.
    for (auto&& group : {leads(), basses(), pads(), plucksAndKeys(), effectsAndMore()})
        sounds.insert (sounds.end(), group.begin(), group.end());
    return sounds;
}

void FactorySoundBank::baseline (SoundDesigner& d)
{
    d.set ("FilterMasterFreq", 20.0f).set ("outGain", -4.0f);
}

void FactorySoundBank::envelope (SoundDesigner& d, const juce::String& name, float attack, float decay,
                                 float sustain, float release)
{
    // Names are the prefix plus the stage, so "AmpEnv" sets "AmpEnvAttack", "AmpEnvDecay",
    // "AmpEnvSustain" and "AmpEnvRelease".
    d.set (name + "Attack", attack).set (name + "Decay", decay).set (name + "Sustain", sustain);
    d.set (name + "Release", release);
}

void FactorySoundBank::lfo (SoundDesigner& d, int index, int type, float rateHz, float depth)
{
    // Index 0 gives "typeLFO0", "rateLFO0" and "depthLFO0".
    const auto suffix = "LFO" + juce::String (index);
    d.set ("type" + suffix, (float) type).set ("rate" + suffix, rateHz).set ("depth" + suffix, depth);
}

void FactorySoundBank::delay (SoundDesigner& d, int fxType, int division, float feedback, float wet,
                              float lowPassHz)
{
    // Sync is switched on so that the division counts as a note value, and the high-pass stays at
    // 150 Hz for every delay.
    d.insert (delaySlot, fxType, wet)
        .effect (delaySlot, "sync_on", 1.0f)
        .effect (delaySlot, "delay_sub_division", (float) division)
        .effect (delaySlot, "delay_feeback", feedback)
        .effect (delaySlot, "delay_high_pass", 150.0f)
        .effect (delaySlot, "delay_low_pass", lowPassHz);
}

void FactorySoundBank::hall (SoundDesigner& d, float seconds, float wet)
{
    d.insert (reverbSlot, FxTypes::hall, wet).effect (reverbSlot, "fdn_rt60", seconds);
}

void FactorySoundBank::chorus (SoundDesigner& d, float wet, float rateHz)
{
    d.insert (chorusSlot, FxTypes::chorus, wet).effect (chorusSlot, "Chorus_rate", rateHz);
}
