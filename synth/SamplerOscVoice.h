#pragma once

#include "synth/OscBlockContext.h"
#include "synth/OscNoteControl.h"
#include "synth/RyxSamplerOscData.h"
#include "synth/RyxSamplerTable.h"
#include "synth/TableMailbox.h"
#include "synth/filters/SpinLockedBiquad.h"

#include <atomic>

/** The sound source of one sampler oscillator in one voice: plays the oscillator's sample
    between a start and an end point, optionally looping back to a loop point with a crossfade,
    forwards or mirrored, transposed from the sample's root note by key tracking, with the drift,
    glide, velocity gain and pitch modulation of the wavetable engine, an equal-power pan, the
    oscillator's gain and a second-order high-pass per channel.

    Threads as for WavetableOscVoice: audio thread under the engine's recursive lock (the voice
    holds it around beginBlock() and render()); a sample delivered from another thread goes
    through deliverSample() without a lock and is swapped in at the next beginBlock(). The
    sampler panel reads getPlayPosition() without the lock. */
class SamplerOscVoice
{
public:
    static constexpr float minCutoff = 10.0f;
    static constexpr float maxCutoffShare = 0.49f; // of the sample rate

    SamplerOscVoice();

    juce::CriticalSection& getLock() noexcept { return lock; }

    /** Note start: takes a new host rate, clears both filters' state, sizes the work buffers. */
    void prepare (double sampleRate, int blockSize);
    void ensureBufferSize (int numSamples);

    /** Swaps the sample at once (audio thread: note start, and null when the voice stops);
        drops a delivery that has not been taken yet. */
    void setSample (RyxSamplerTable::Ptr newSample);
    /** Delivery from a loading or the message thread, lock-free; swapped in at the next beginBlock(). */
    void deliverSample (RyxSamplerTable* newSample) { pendingSample.post (newSample); }

    void startNote (int note, const RyxSamplerOscData& data, bool glideOn, int glideFromNote,
                    int glideLengthSamples, float velocity, float driftAmount);
    void setNoteFrequency (const RyxSamplerOscData& data, int note, int glideLengthSamples, bool retrigger);
    void retriggerVelocity (float velocity);

    /** The voice, under the engine lock, before render: swaps in a delivered sample. False when
        there is nothing to play (no sample, or an empty one). */
    bool beginBlock();

    /** Writes the block, panned and scaled by the oscillator's gain, into block.output. */
    void render (const RyxSamplerOscData& data, const OscBlockContext& block);

    /** 0 is the sample's first frame, 1 its end. */
    double getPlayPosition() const noexcept { return displayPosition.load (std::memory_order_relaxed); }
    /** These three: audio thread, or while no block renders. */
    bool hasEnded() const noexcept { return ended; }
    RyxSamplerTable::Ptr getSample() const noexcept { return sample; }
    /** Sample frames advanced per output sample at pitch ratio 1. */
    float getPlaybackFactor() const noexcept { return playbackFactor; }
    /** The note the engine sounds or glides to. */
    int getHeadingNote() const noexcept { return notes.getHeadingNote(); }

private:
    enum WorkChannel
    {
        incrementWork,
        startWork,
        endWork,
        loopWork,
        crossfadeWork,
        gainWork,
        panLeftWork,
        panRightWork,
        cutoffWork,
        numWorkChannels
    };

    bool isPlayable() const noexcept;
    void swapSample (RyxSamplerTable::Ptr newSample);
    void setUpNote (const RyxSamplerOscData& data, int startSample) noexcept;
    void makeCoefficients (float cutoff) noexcept;
    void fillPlayPoints (const RyxSamplerOscData& data, int s0, int n) noexcept;
    bool fillCutoff (const RyxSamplerOscData& data, int s0, int n) noexcept;

    juce::CriticalSection lock;
    juce::Random random;

    float hiPassMemo = -1.0f;
    SpinLockedBiquad leftFilter, rightFilter;

    RyxSamplerTable::Ptr sample;
    TableMailbox<RyxSamplerTable> pendingSample;

    OscNoteControl notes;
    float sampleRate = 0.0f;
    float rateRatio = 0.0f;
    float rootFrequency = 0.0f;
    float noteFrequency = 0.0f;
    float playbackFactor = 0.0f;
    double position = 0.0;
    bool ended = false;
    std::atomic<double> displayPosition{0.0};

    juce::AudioBuffer<float> work;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SamplerOscVoice)
};
