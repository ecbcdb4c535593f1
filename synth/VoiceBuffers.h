#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The scratch buffers a voice renders with. Each block is written from sample 0, except the
    oscillator buffer and the FM source buffer, which follow the host block's sample positions.
    Every buffer keeps the framework's clear mark up to date, so silent ones are skipped. Owned
    by one voice; audio thread (and prepareToPlay). */
struct VoiceBuffers
{
    /** Grows every buffer to numSamples; allocates only for a longer block than any before. */
    void ensureSize (int numSamples)
    {
        if (mix.getNumSamples() >= numSamples)
            return;
        for (auto* b : {&mix, &osc, &scratch, &filter1Input, &filter2Input, &bypass, &fmSource})
            b->setSize (2, numSamples, false, false, true);
        filterControl.setSize (4, numSamples, false, false, true);
        filterEnv.setSize (1, numSamples, false, false, true);
    }

    /** The voice's output before it is added to the host buffer. */
    juce::AudioBuffer<float> mix{2, 0};
    /** The oscillator being rendered (host positions). */
    juce::AudioBuffer<float> osc{2, 0};
    /** Routing scratch. */
    juce::AudioBuffer<float> scratch{2, 0};
    /** Input, then output, of each filter slot. */
    juce::AudioBuffer<float> filter1Input{2, 0};
    juce::AudioBuffer<float> filter2Input{2, 0};
    /** Oscillators routed past both filters. */
    juce::AudioBuffer<float> bypass{2, 0};
    /** The filter envelope's block. */
    juce::AudioBuffer<float> filterEnv{1, 0};
    /** Main oscillators 2 and 3, each summed to mono: the FM sources (host positions). */
    juce::AudioBuffer<float> fmSource{2, 0};
    /** Cutoff (channel 2k) and resonance (channel 2k + 1) of filter slot k per sample. */
    juce::AudioBuffer<float> filterControl{4, 0};
};
