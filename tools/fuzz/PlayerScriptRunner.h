#pragma once

#include "HeldKeyCheck.h"
#include "PlayerScript.h"
#include "plugin/RyxAudioProcessor.h"

#include <array>
#include <bitset>

/** Plays a PlayerScript on the processor as a host drives it, on the factory sounds and chord
    presets, then checks what a player expects:
    - every block's output is finite, and the output guard silenced none;
    - at the end of every block, with the stages as the script has them, a key held sounds
      (HeldKeyCheck); a key struck while a program change's sound loads (on the loader's thread,
      while blocks come) is a held key from the block after the load;
    - once every key and pedal is up, with every stage left as the script left it (only the
      arpeggiator's hold, which keeps released keys by design, and "bypass", which renders no
      tail, go off), no voice sounds a few seconds later (the effects' own tails may ring on: the
      chain is not the voices), the synthesiser holds no key (every note-on a stage sent was
      ended) and the arpeggiator holds none;
    - a key held alone with the arpeggiator, chord memory, the strum and "bypass" off, once the
      wheels rest, sounds at the pitch a fresh instance gives it (within 1 %) and ends with its
      release.
    The processor is prepared as the script's host prepares it, and follows the script's
    transport. Message thread; the factory content is in its data roots (writeFactoryContent). */
class PlayerScriptRunner
{
public:
    explicit PlayerScriptRunner (RyxAudioProcessor& processor);
    ~PlayerScriptRunner();

    /** Writes the factory content into the data roots unless the factory sounds are there
        already; false when it could not. */
    static bool writeFactoryContent();

    /** Empty when every check held, else what failed (the script is the caller's to print). */
    juce::String run (const PlayerScript& script);
    juce::String describe (const PlayerScript& script) const
    {
        return script.describe (soundNames, chordNames);
    }

    /** The host's transport as the script moves it: its position runs while it plays. */
    class Transport : public juce::AudioPlayHead
    {
    public:
        juce::Optional<PositionInfo> getPosition() const override;
        void advance (int numSamples, double sampleRate) noexcept;

        double bpm = 120.0, ppq = 0.0;
        bool playing = false;
    };

    /** What gives a held key its pitch: the note of the key its voice sounds for and the pitch
        bend all voices take, and the wheels' modulation sources. */
    struct KeyPitch
    {
        bool sounding = false;
        double ratio = 1.0; // to the key's own note
        float bendSource = 0.0f, modWheelSource = 0.0f;
        /** The loudest block while it was held. */
        float peak = 0.0f;
    };

private:
    /** As the script's host prepares it: its rate and largest block. */
    void prepare (RyxAudioProcessor& processor) const;
    /** The script's blocks, each checked for a finite output and the held keys. */
    juce::String playBlocks (const PlayerScript& script);
    void loadProgram (RyxAudioProcessor& processor, int index);
    /** A host's program change: asked for from a thread of the host's, so that the loader's
        thread applies it, which it can only do once this (the message) thread lets it. */
    void askForProgram (int value);
    /** Lets the loader's thread apply the sound asked for, and waits for its tables. */
    void finishLoading();
    static void waitForTables (RyxAudioProcessor& processor);
    void loadChords (int index);
    void apply (PlayerScript::Action action, int value);
    static void setSwitch (PluginParameter* parameter, bool on);
    /** Sets the switch; true when that changed it. */
    static bool changeSwitch (PluginParameter* parameter, bool on);
    /** Renders one block; false when its output was not finite. While the script plays, the
        held keys follow its MIDI. */
    bool render (int length, const juce::MidiBuffer& midi, bool bypassedByHost);
    /** Renders in blocks of the prepared size until no voice sounds, at most maxSeconds; true
        when none does. */
    bool renderUntilSilent (double maxSeconds);
    void follow (const juce::MidiMessage& message);
    juce::String letGo();
    juce::String playAKeyAlone (const PlayerScript& script);
    /** Key alone on processor (stages off, wheels at rest) held for a while: its pitch. */
    KeyPitch holdKeyAlone (RyxAudioProcessor& processor, const juce::MidiBuffer& before);
    KeyPitch freshInstancePitch (const PlayerScript& script);
    juce::String describeVoices() const;

    RyxAudioProcessor& p;
    /** How the processor was prepared before the runner took it. */
    const double preparedRate;
    const int preparedBlock;
    Transport transport;
    HeldKeyCheck heldKeys;
    bool followingKeys = false;
    juce::Array<juce::File> soundFiles, chordFiles;
    juce::StringArray soundNames, chordNames;
    /** The keys the script holds down, per channel. */
    std::array<std::bitset<128>, PlayerScript::numChannels> keysDown;
    double sampleRate = 48000.0;
    int blockSize = 512;
    bool allFinite = true;
    float lastPeak = 0.0f;
    /** Blocks left before the sound asked for is let load; -1 when none is asked for. */
    int loadingBlocksLeft = -1;
    /** What the player sent while the sound loaded: the processor plays it after the load. */
    juce::MidiBuffer playedWhileLoading;
};
