#include "synth/RyxVoice.h"

RyxVoice::RyxVoice (RyxAudioProcessor& owner, RyxSynth& synthesiser, juce::PropertiesFile* settingsFile)
    : processor (owner), synth (synthesiser), settings (settingsFile)
{
}
