/*
 * Loads an audio file into a wavetable on its own thread. layoutFor() turns a sample count into a
 * frame length and frame count. load() checks that layout before reading and again after reading.
 * buildFrames() then fills each frame row using several worker threads, and makeEmpty() is the
 * state left when loading fails. Listeners are called once run() has set loaded. The destructor
 * waits up to ten seconds for the thread to stop.
 */
#include "synth/RyxWavetable.h"

#include "core/AudioFileReader.h"
#include "platform/HugePages.h"

#include <system_error>
#include <thread>

namespace
{
constexpr int stopTimeoutMs = 10000;
constexpr int listenerWaitMs = 1000;
} // namespace

// A 3D file is cut into frames of frameLength3D. Any other file, rounded down to an even length,
// is one frame if it fits maxFrameLength; otherwise it becomes as many whole maxFrameLength frames
// as fit, with the rest dropped. For example, 2049 samples gives evenLength 2048.
RyxWavetable::Layout RyxWavetable::layoutFor (juce::int64 fileLength, bool is3D) noexcept
{
    Layout layout;
    if (is3D)
    {
        layout.frameLength = frameLength3D;
        layout.numFrames = (int) juce::jmin (fileLength / frameLength3D, maxTableSamples);
    }
    else
    {
        const auto evenLength = fileLength & ~(juce::int64) 1;
        layout.frameLength = (int) juce::jlimit ((juce::int64) 0, (juce::int64) maxFrameLength, evenLength);
        if (layout.frameLength > 0)
            layout.numFrames = (int) juce::jmin (evenLength / layout.frameLength, maxTableSamples);
    }

    // The product is taken in int64, so a huge claimed length cannot overflow before it is
    // compared.
    if (layout.numFrames < 1 || (juce::int64) layout.numFrames * layout.frameLength > maxTableSamples)
        return {};
    return layout;
}

RyxWavetable::RyxWavetable (const juce::String& filePath, bool is3D)
    : juce::Thread ("RyxWavetable"), path (filePath), isThreeD (is3D)
{
    formatManager.registerBasicFormats();
}

RyxWavetable::~RyxWavetable()
{
    stopThread (stopTimeoutMs);
}

void RyxWavetable::run()
{
    // loaded is set before any listener is told, so a callback sees the result.
    loaded = load();
    listeners.deliver ([this] (Listener& l) { l.wavetableLoaded (this); },
                       [this] { return threadShouldExit(); });
}

void RyxWavetable::addListenerWhenLoaded (Listener* listener)
{
    // Waits up to a second for loading to finish before the listener is registered.
    waitForThreadToExit (listenerWaitMs);
    listeners.addAndNotifyIfDelivered (listener, [this] (Listener& l) { l.wavetableLoaded (this); });
}

void RyxWavetable::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

bool RyxWavetable::load()
{
    const auto reader = AudioFileReader::open (formatManager, path);
    const auto claimed = reader != nullptr ? layoutFor (reader->lengthInSamples, isThreeD) : Layout();

    // The layout is checked before anything is allocated, so a huge or lying header costs nothing.
    if (claimed.isEmpty())
    {
        makeEmpty();
        return false;
    }

    // A compressed file may hold fewer samples than its header claims: the frames are cut from
    // what it held.
    const auto source = AudioFileReader::read (*reader, (juce::int64) claimed.numFrames * claimed.frameLength,
                                               1, [this] { return threadShouldExit(); });
    // The layout is worked out again from the samples actually read, not from the header.
    const auto layout = layoutFor (source.getNumSamples(), isThreeD);
    if (layout.isEmpty())
    {
        makeEmpty();
        return false;
    }

    return buildFrames (source.getReadPointer (0), layout);
}

bool RyxWavetable::buildFrames (const float* source, Layout layout)
{
    frameLength = layout.frameLength;
    numFrames = layout.numFrames;
    // Every frame row holds numCopies copies of frameLength + 1 samples, matching the window's
    // length.
    window.resize ((size_t) frameLength + 1);
    WavetableFrameBuilder::fillWindow (window.data(), frameLength);

    frames.setSize (numFrames, numCopies * (frameLength + 1));
    auto* const* destinations = frames.getArrayOfWritePointers();
    HugePages::advise (destinations[0],
                       (size_t) numFrames * (size_t) (numCopies * (frameLength + 1)) * sizeof (float));

    // Workers take the next frame until none is left; one that is told to stop stops them all.
    std::atomic<int> nextFrame{0};
    std::atomic<bool> stopped{false};
    const std::function<bool()> shouldStop = [this, &stopped] {
        return stopped.load (std::memory_order_relaxed) || threadShouldExit();
    };
    auto buildSome = [&] (WavetableFrameBuilder& builder) {
        // The atomic post-increment gives each frame index to exactly one worker.
        for (auto f = nextFrame++; f < numFrames; f = nextFrame++)
            if (!builder.buildCopies (source + f * frameLength, frameLength, destinations[f], shouldStop))
            {
                stopped = true;
                return;
            }
    };

    // Roughly one thread per minFramesPerThread frames, capped by the CPU count and
    // maxBuildThreads, never fewer than one.
    const auto numThreads = juce::jlimit (
        1, maxBuildThreads, juce::jmin (numFrames / minFramesPerThread, juce::SystemStats::getNumCpus()));
    std::vector<std::thread> helpers;
    for (int t = 1; t < numThreads; ++t)
    {
        try
        {
            helpers.emplace_back (buildSome, std::ref (builders[(size_t) t]));
        }
        catch (const std::system_error&)
        {
            break; // no thread to be had: the others build its share
        }
    }
    // The calling thread works too, with builders[0].
    buildSome (builders[0]);
    for (auto& helper : helpers)
        helper.join();

    // False if any worker stopped, leaving some frames unbuilt.
    return !stopped;
}

void RyxWavetable::makeEmpty()
{
    frameLength = 0;
    numFrames = 0;
    // An empty table keeps a one-sample buffer and a one-entry window of 1.0.
    frames.setSize (1, 1);
    frames.clear();
    window.assign (1, 1.0f);
}
