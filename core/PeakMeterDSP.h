#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

/** The audio side of a level meter. Producers gather a block into the buffer (copy when it is
    marked clear, add otherwise), then process() measures it: the level jumps to the block's peak
    and falls by 1.0 per fallTimeMs of audio; maxSinceRead keeps the highest peak until a reader
    resets it. prepare() runs where the owner is prepared, ensureBufferSize() and process() on
    the audio thread; level and maxSinceRead are read from the message thread. */
struct PeakMeterDSP
{
    /** Takes the rate, grows the gather buffer to the largest block and empties it. */
    void prepare (double newSampleRate, int maximumBlockSize);

    /** Grows the gather buffer to numSamples (never shrinks); a grown buffer starts clear. */
    void ensureBufferSize (int numSamples);

    /** Copies or adds one channel of samples into the gather buffer, as the owner's protocol says. */
    void gather (const float* samples, int count);

    /** Measures the gathered samples and empties the gather buffer. */
    void process();

    /** Reader side: the larger of level and maxSinceRead, then maxSinceRead is reset. */
    float readAndReset();

    int numSamples = 0;
    float sampleRate = 0.0f;
    int fallTimeMs = 800;
    juce::AudioBuffer<float> buffer{1, 0};
    std::atomic<float> level{0.0f};
    std::atomic<float> maxSinceRead{0.0f};
};
