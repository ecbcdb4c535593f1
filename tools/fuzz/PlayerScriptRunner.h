#pragma once

#include "PlayerScript.h"
#include "plugin/RyxAudioProcessor.h"

#include <array>
#include <bitset>

/** Plays a PlayerScript on the processor as a host drives it, on the factory sounds and chord
    presets, then checks what a player expects:
    - every block's output is finite, and the output guard silenced none;
    - once every key and pedal is up and the arpeggiator's hold is off, no voice sounds a few
      seconds later (the effects' own tails may ring on: the chain is not the voices), and the
      synthesiser holds no key: every note-on a stage sent was ended as often;
    - a key held alone with the arpeggiator, chord memory, the strum and "bypass" off sounds,
      and ends with its release.
    Message thread; the processor is prepared at 48 kHz for at most 512 samples, and the factory
    content is in its data roots (writeFactoryContent). */
class PlayerScriptRunner
{
public:
    static constexpr double sampleRate = 48000.0;
    static constexpr int preparedBlock = 512;

    explicit PlayerScriptRunner (RyxAudioProcessor& processor);

    /** Writes the factory content into the data roots unless the factory sounds are there
        already; false when it could not. */
    static bool writeFactoryContent();

    /** Empty when every check held, else what failed (the script is the caller's to print). */
    juce::String run (const PlayerScript& script);
    juce::String describe (const PlayerScript& script) const
    {
        return script.describe (soundNames, chordNames);
    }

private:
    void loadProgram (int index);
    void loadChords (int index);
    void apply (PlayerScript::Action action, int value);
    void setSwitch (PluginParameter* parameter, bool on);
    /** Renders one block; false when its output was not finite. */
    bool render (int length, const juce::MidiBuffer& midi, bool bypassedByHost);
    /** Renders until no voice sounds, at most maxSeconds; true when none does. */
    bool renderUntilSilent (double maxSeconds);
    void follow (const juce::MidiMessage& message);
    juce::String letGo();
    juce::String playAKeyAlone();
    juce::String describeVoices() const;

    RyxAudioProcessor& p;
    juce::Array<juce::File> soundFiles, chordFiles;
    juce::StringArray soundNames, chordNames;
    /** The keys the script holds down, per channel. */
    std::array<std::bitset<128>, PlayerScript::numChannels> keysDown;
    bool allFinite = true;
    float lastPeak = 0.0f;
};
