#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The block data of one voice filter slot, shared by every voice: the selected type and the
    per-sample cutoff, resonance and envelope-amount controls. SynthBlockControls fills it at the
    start of every block on the audio thread (it leaves the buffers alone while the type is 0);
    the voices read it while they render. Buffers are indexed like the host block. */
class FilterBlockData
{
public:
    /** Grows the three buffers to numSamples (never shrinks; content not kept) and clears each
        one not marked clear. */
    void ensureBufferSize (int numSamples);

    /** 0 is no filter, 1 .. 46 the filter bank's models; -1 until the first block. */
    int type = -1;
    /** Normalised "freq" + normalised "FilterMasterFreq" (0 .. 2). */
    juce::AudioBuffer<float> frequency{1, 0};
    /** Normalised "res" + normalised "FilterMasterRes" (0 .. 2). */
    juce::AudioBuffer<float> resonance{1, 0};
    /** 2 x normalised "env" - 1 (-1 .. 1): the depth of the filter envelope. */
    juce::AudioBuffer<float> envelopeAmount{1, 0};
};
