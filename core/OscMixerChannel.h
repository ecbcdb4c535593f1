#pragma once

#include "core/PluginParameter.h"

/** The fifteen mixer-channel parameters that every oscillator (wavetable or sampler) starts its
    parameter block with: solo, mute, pan, volume, envelope gain, filter amount, filter bypass,
    octave, semitone, fine, velocity, key track, the two pitch targets and retrigger. */
class OscMixerChannel
{
public:
    enum Index
    {
        solo,
        mute,
        pan,
        oscGain,
        oscGainEnv,
        filter,
        filterBypass,
        octave,
        semi,
        fine,
        velocity,
        keyTrack,
        pitchCoarse,
        pitchFine,
        retrig,
        numParameters
    };

    /** The plain volume at or below which a channel is silent and shows "-inf". */
    static constexpr float silentGainDb = -61.0f;

    /** Creates the channel's parameters in host order, registers each with processor and stores
        them in block[0..14] (block grows to hold them). */
    static void create (juce::AudioProcessor& processor, juce::Array<PluginParameter*>& block,
                        const juce::String& namePrefix, const juce::String& idSuffix,
                        const juce::String& modulationNamePrefix,
                        const juce::String& modulationDisplayPrefix);

private:
    OscMixerChannel() = delete;
};
