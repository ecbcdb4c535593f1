#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_data_structures/juce_data_structures.h>

class RyxAudioProcessor;
class RyxSynth;

/** One of the synthesiser's 32 voices. So far it only exists: it accepts no sound, so it never
    starts a note and renders nothing. Called on the audio thread by the synthesiser. */
class RyxVoice : public juce::SynthesiserVoice
{
public:
    RyxVoice (RyxAudioProcessor& owner, RyxSynth& synth, juce::PropertiesFile* settings);

    bool canPlaySound (juce::SynthesiserSound*) override { return false; }
    void startNote (int, float, juce::SynthesiserSound*, int) override {}
    void stopNote (float, bool) override { clearCurrentNote(); }
    void pitchWheelMoved (int) override {}
    void controllerMoved (int, int) override {}
    void renderNextBlock (juce::AudioBuffer<float>&, int, int) override {}

    RyxAudioProcessor& processor;
    RyxSynth& synth;
    juce::PropertiesFile* settings;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxVoice)
};
