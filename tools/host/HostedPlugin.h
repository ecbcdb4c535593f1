#pragma once

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

/** Loads a VST3 bundle through JUCE's VST3 hosting, as a DAW does, and renders MIDI through it.
    Used by the render tool, the host-level tests and the benchmarks. Message thread only. */
class HostedPlugin
{
public:
    /** Loads the first plug-in class of the bundle and prepares it for the given rate and block
        size with a stereo output (prepare false: only its layout, as a host restoring a project
        before it plays). Returns nullptr and fills error on failure. */
    static std::unique_ptr<juce::AudioPluginInstance> load (const juce::File& bundle, double sampleRate,
                                                            int blockSize, juce::String& error,
                                                            bool prepare = true);

    /** Time for the tables a sound names to arrive after the sound itself. */
    static constexpr int tableLoadingMs = 250;

    /** Waits (at most timeoutMs) until the plug-in has applied its first sound: a new instance
        loads it on the plug-in's own loader thread, and its tables on their loading threads, so a
        host that plays at once would miss the start. True when the sound was applied in time. */
    static bool waitUntilReady (juce::AudioPluginInstance& plugin, int timeoutMs = 5000);

    /** The plug-in's own state document inside the host's blob: JUCE's VST3 hosting wraps the
        component's state (the processor's binary XML and the wrapper's private data) in base64. */
    static std::unique_ptr<juce::XmlElement> getProcessorState (juce::AudioPluginInstance& plugin);
    /** Restores a state document as a host restores a project, through the host's blob. False
        when the hosting gave no blob to put it in. */
    static bool setProcessorState (juce::AudioPluginInstance& plugin, const juce::XmlElement& document);
    /** The same with the processor's own bytes as they stand (a damaged or hostile state). */
    static bool setProcessorStateBytes (juce::AudioPluginInstance& plugin,
                                        const juce::MemoryBlock& processorState);

    /** The blocks that the plug-in's output guard silenced in this process, over every instance
        of the bundle, read through the bundle's diagnostic export; -1 when the loaded bundle has
        none. A host sees the guard's silence and nothing else. */
    static int nonFiniteBlockCount (const juce::File& bundle);
    /** Holds (1) or lets go (0) every sound load of the loaded bundle where it has stopped the
        voices, through its diagnostic export; a negative hold only asks. Answers how many loads
        wait there, -1 when the bundle has no such export. Any thread. */
    static int holdSoundLoads (const juce::File& bundle, int hold);

    /** Renders events (timestamps in samples) for numSamples samples in blocks of blockSize.
        The result has the plug-in's output channel count. */
    static juce::AudioBuffer<float> render (juce::AudioPluginInstance& plugin, const juce::MidiBuffer& events,
                                            int numSamples, int blockSize);

    /** A short phrase: a few chords and a melody over numBars bars at the given tempo. */
    static juce::MidiBuffer makeDemoPhrase (double sampleRate, double bpm, int& lengthInSamples);

    /** Reads a standard MIDI file and flattens its tracks into sample-timed events. False for
        anything but a regular file of at most maxMidiFileBytes, and for a song longer than
        maxSongSeconds (or with times that are no numbers). */
    static bool readMidiFile (const juce::File& file, double sampleRate, juce::MidiBuffer& events,
                              int& lengthInSamples);

    /** Far above any real song's file (a few hundred kilobytes), low enough that its events
        cost a few hundred megabytes at most. */
    static constexpr size_t maxMidiFileBytes = size_t (4) << 20;
    /** The render is kept in memory: half an hour at 768 kHz still counts its samples in an int. */
    static constexpr double maxSongSeconds = 1800.0;

    static bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate);
};
