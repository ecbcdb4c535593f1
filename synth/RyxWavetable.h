#pragma once

#include "synth/TableListenerList.h"
#include "synth/WavetableFrameBuilder.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <array>
#include <atomic>
#include <vector>

/** One wavetable file turned into playable frames. The file's first channel is cut into frames
    (single cycles); each frame is stored as numCopies band-limited copies of frameLength + 1
    samples (the last repeating the first), copy c of frame f at getCopy (f, c).

    Created by the table cache on the message thread, which starts its loading thread
    ("RyxWavetable"); the thread reads and builds the table, then tells the listeners. Readers
    (the oscillator engines on the audio thread, the panels) use a table only after it has been
    delivered to them; it never changes afterwards. Main tables and sub waves are both
    RyxWavetables. */
class RyxWavetable : public juce::ReferenceCountedObject, public juce::Thread
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<RyxWavetable>;

    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** Called on the loading thread when the table is ready (also when it came out empty),
            or on the registering thread when it was ready already. */
        virtual void wavetableLoaded (RyxWavetable* table) = 0;
    };

    static constexpr int numCopies = WavetableFrameBuilder::numCopies;
    static constexpr int maxFrameLength = 16384;
    static constexpr int frameLength3D = 2048;

    /** Largest accepted frame count × frame length: 1024 frames of 2048 samples, or 128 frames
        of 16384. Its band-limited copies take about 350 MB; a larger file loads as empty table. */
    static constexpr juce::int64 maxTableSamples = (juce::int64) 1 << 21;

    struct Layout
    {
        int frameLength = 0;
        int numFrames = 0;

        bool isEmpty() const noexcept { return numFrames < 1; }
    };

    /** How a file of fileLength samples is cut: 3D tables into frames of 2048 samples; other
        tables into one frame of the whole (even) length, or whole frames of 16384 samples when
        longer. Empty when no whole frame fits or the table would pass maxTableSamples. */
    static Layout layoutFor (juce::int64 fileLength, bool is3D) noexcept;

    RyxWavetable (const juce::String& path, bool is3D);
    ~RyxWavetable() override;

    void run() override;

    /** Waits up to 1000 ms for the loading thread, then registers the listener (once); when the
        table is ready it is told at once, otherwise the loading thread tells it. */
    void addListenerWhenLoaded (Listener* listener);
    void removeListener (Listener* listener);

    const juce::String& getPath() const noexcept { return path; }
    juce::File getFile() const { return juce::File (path); }
    bool is3D() const noexcept { return isThreeD; }
    /** The path once the load has succeeded; empty before and after a failed load. */
    juce::String getLoadedPath() const { return loaded ? path : juce::String(); }

    int getFrameLength() const noexcept { return frameLength; }
    int getNumFrames() const noexcept { return numFrames; }
    bool isEmpty() const noexcept { return frameLength == 0; }

    /** One channel per frame, holding the frame's numCopies copies one after another. */
    const juce::AudioBuffer<float>& getFrames() const noexcept { return frames; }
    const float* getCopy (int frame, int copy) const noexcept
    {
        return frames.getReadPointer (frame, copy * (frameLength + 1));
    }
    /** frameLength + 1 values of the hard-sync window. */
    const float* getWindow() const noexcept { return window.data(); }

private:
    bool load();
    bool buildFrames (const float* source, Layout layout);
    void makeEmpty();

    TableListenerList<Listener> listeners;
    juce::AudioFormatManager formatManager;
    const juce::String path;
    const bool isThreeD;
    std::atomic<bool> loaded{false};

    /** Frames are band-limited on the loading thread and up to three helpers beside it, each
        with a builder of its own; a table of few frames stays on the loading thread. */
    static constexpr int maxBuildThreads = 4;
    static constexpr int minFramesPerThread = 8;

    int frameLength = 0;
    int numFrames = 1;
    juce::AudioBuffer<float> frames;
    std::vector<float> window;
    std::array<WavetableFrameBuilder, maxBuildThreads> builders;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxWavetable)
};
