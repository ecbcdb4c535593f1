#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The host's play head as a later part of a block sees it, when a block is rendered in parts:
    the position the host reported for the block's start, moved on by the samples already
    rendered while the transport runs. Audio thread only; nothing allocates. */
class OffsetPlayHead : public juce::AudioPlayHead
{
public:
    /** Takes the host's position for a new block (none without a play head). */
    void start (juce::AudioPlayHead* host, double sampleRate);
    void advance (int numSamples) noexcept { offset += numSamples; }

    juce::Optional<PositionInfo> getPosition() const override;

private:
    juce::Optional<PositionInfo> blockStart;
    double rate = 44100.0;
    juce::int64 offset = 0;
};
