// What the editor's displays read of the processor.
#include "plugin/RyxAudioProcessor.h"
#include "synth/RyxSamplerOscData.h"

#include <cmath>

bool RyxAudioProcessor::isOscillatorActive (int slot) const
{
    if (!juce::isPositiveAndBelow (slot, RyxSynth::numSlots))
        return false;
    // A soloed slot is always active; once any slot is soloed, every other slot is silent whether
    // muted or not, and without a solo only mute decides. Example: slot 0 soloed, slot 1 unmuted
    // gives false for slot 1.
    bool anySolo = false;
    for (int s = 0; s < RyxSynth::numSlots; ++s)
        anySolo = anySolo || getOscMixerParameters (s).solo->isOn();
    const auto& p = getOscMixerParameters (slot);
    return p.solo->isOn() || (!anySolo && !p.mute->isOn());
}

int RyxAudioProcessor::getUnisonVoiceCount (int oscillator) const
{
    if (!juce::isPositiveAndBelow (oscillator, (int) oscParameters.size()))
        return 0;
    const auto voices = oscParameters[(size_t) oscillator].numVoices->getPlainValue();
    // A NaN or a count below 1 reports 0 voices; a fractional count truncates, so 3.7 gives 3.
    return std::isfinite (voices) && voices >= 1.0f ? (int) voices : 0;
}

bool RyxAudioProcessor::isSubOscillatorSounding (int oscillator) const
{
    if (!juce::isPositiveAndBelow (oscillator, (int) oscParameters.size()))
        return false;
    const auto* sub = oscParameters[(size_t) oscillator].sub;
    // A zero level still counts as sounding while modulated, since the modulation can lift it.
    return sub->getValue() != 0.0f || sub->isModulated();
}

bool RyxAudioProcessor::isSampleLoaded (int sampler) const
{
    if (!juce::isPositiveAndBelow (sampler, RyxSynth::numOscillators))
        return false;
    // A file that failed to load is delivered too, empty: it sounds nothing.
    const auto sample = synth.samplerOscData[(size_t) sampler].getSample();
    return sample != nullptr && sample->getLength() > 0;
}

int RyxAudioProcessor::getVoiceLimit() const
{
    const auto limit = poly->getPlainValue();
    // Rounded, then held to 1..numVoices: 0.4 rounds to 0 and becomes 1. A NaN gives the full
    // count.
    return std::isfinite (limit) ? juce::jlimit (1, numVoices, juce::roundToInt (limit)) : numVoices;
}
