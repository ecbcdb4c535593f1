#pragma once

#include "synth/TableListenerList.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>

/** One sample file in memory for the sampler oscillators: up to two channels of samples, each
    followed by its first value again, with the difference to the next value beside every value
    (so the engine interpolates with one multiply-add), the file's sample rate and the root note
    read from the file name ("Piano_C3.wav" is note 60).

    Created by the table cache, which starts its loading thread ("samplerTable"); the thread reads
    the file and then tells the listeners. Read by the sampler engines on the audio thread only
    after delivery; it never changes afterwards. */
class RyxSamplerTable : public juce::ReferenceCountedObject, public juce::Thread
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<RyxSamplerTable>;

    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** Called on the loading thread when the sample is ready (also when its load failed). */
        virtual void sampleLoaded (RyxSamplerTable* table) = 0;
    };

    static constexpr int maxChannels = 2;
    static constexpr int defaultRootNote = 60;

    /** Longest accepted sample in sample frames (about 5.8 minutes at 48 kHz, at most 400 MB while
        loading); a longer file, or a header claiming so, fails like an unreadable one. */
    static constexpr juce::int64 maxLength = (juce::int64) 1 << 24;

    /** "C0" … "D#9": the name at index i is MIDI note i + 24. */
    static const juce::StringArray& getNoteNames();

    /** The note named after the file name's last "_" and before the next "."; exact case. 60 when
        that text is no note name. */
    static int rootNoteFromFileName (const juce::String& fileName);

    explicit RyxSamplerTable (const juce::String& path);
    ~RyxSamplerTable() override;

    void run() override;

    /** Registers a listener once; it hears of the sample when the loading thread ends. */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);
    /** True until the loading thread has told its listeners; a listener registered after that
        must be given the sample by its registrar. */
    bool isLoading() const { return !listeners.hasDelivered(); }

    const juce::String& getPath() const noexcept { return path; }
    juce::String getLoadedPath() const { return loaded ? path : juce::String(); }
    /** Sample frames, rounded down to an even number; 0 when the load failed. */
    int getLength() const noexcept { return length; }
    /** Channels held: the file's, at most two (a file with more contributes its first two). */
    int getNumChannels() const noexcept { return numChannels; }
    float getSampleRate() const noexcept { return sampleRate; }
    int getRootNote() const noexcept { return rootNote; }
    float getRootFrequency() const noexcept { return rootFrequency; }

    /** Two channels of length + 1 values; a mono file fills only the first. */
    const juce::AudioBuffer<float>& getSamples() const noexcept { return samples; }
    /** Value i is sample i + 1 minus sample i; the value at length repeats the first. */
    const juce::AudioBuffer<float>& getSlopes() const noexcept { return slopes; }

private:
    bool load();

    TableListenerList<Listener> listeners;
    juce::AudioFormatManager formatManager;
    const juce::String path;
    std::atomic<bool> loaded{false};

    int length = 0;
    int numChannels = 0;
    float sampleRate = 0.0f;
    int rootNote = defaultRootNote;
    float rootFrequency = 0.0f;
    juce::AudioBuffer<float> samples, slopes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxSamplerTable)
};
