#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** A host transport for tests: a tempo, a song position in quarter notes that moves on with each
    block while playing, and an optional loop that jumps back to its start once the position
    reaches its end, between blocks as a host does. */
class HostTempoPlayHead : public juce::AudioPlayHead
{
public:
    double bpm = 120.0;
    double ppq = 0.0;
    bool playing = false;
    bool reportsPosition = true;
    double loopStart = 0.0, loopEnd = 0.0; // no loop while loopEnd <= loopStart

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (!reportsPosition)
            return {};
        PositionInfo info;
        info.setBpm (bpm);
        info.setPpqPosition (ppq);
        info.setIsPlaying (playing);
        info.setTimeSignature (TimeSignature{});
        if (loopEnd > loopStart)
        {
            info.setIsLooping (true);
            info.setLoopPoints (LoopPoints{loopStart, loopEnd});
        }
        return info;
    }

    /** Moves the position on by one block of numSamples at sampleRate, when playing. */
    void advance (int numSamples, double sampleRate)
    {
        if (!playing)
            return;
        ppq += numSamples * (bpm / 60.0) / sampleRate;
        if (loopEnd > loopStart && ppq >= loopEnd)
            ppq = loopStart + (ppq - loopEnd);
    }
};
