#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

/** The processor's copy of the host's play head for the current block: the one reading of the
    transport that synced modulation, delays and the arpeggiator take their tempo and position
    from. Until a play head reports (or when it reports no usable tempo) it holds 120 BPM in 4/4,
    stopped. Written and read on the audio thread.

    What a host sends is bounded here: a tempo to the widest range hosts offer and a song position
    to a span no session reaches. Inside those bounds a value reads exactly as reported; outside
    them it would make a phase step past a double's resolution, or fire a step every sample. */
struct HostPosition
{
    static constexpr double fallbackBpm = 120.0;
    /** The widest range of tempo hosts offer; a finite tempo beyond it reads as its nearer end. */
    static constexpr double minimumBpm = 1.0;
    static constexpr double maximumBpm = 1000.0;
    /** Quarter notes either side of the song's start: 58 days at 120 BPM, and still fine enough
        for a step of one sample at the slowest tempo and the highest rate. */
    static constexpr double maximumPpq = 1.0e7;

    double bpm = fallbackBpm;
    int timeSigNumerator = 4;
    int timeSigDenominator = 4;
    bool isPlaying = false;
    double ppqPosition = 0.0;
    double ppqPositionOfLastBarStart = 0.0;
    juce::int64 timeInSamples = 0;

    /** Copies what the play head reports. A missing tempo, or one that is not a positive number,
        falls back to 120 BPM; a musical position that is not a number reads 0. */
    void updateFrom (juce::AudioPlayHead* playHead)
    {
        if (playHead == nullptr)
            return;
        const auto position = playHead->getPosition();
        if (!position.hasValue())
            return;

        const auto reportedBpm = position->getBpm();
        bpm = reportedBpm.hasValue() ? usableBpm (*reportedBpm) : fallbackBpm;
        if (const auto sig = position->getTimeSignature())
        {
            timeSigNumerator = sig->numerator;
            timeSigDenominator = sig->denominator;
        }
        isPlaying = position->getIsPlaying();
        ppqPosition = usablePpq (position->getPpqPosition().orFallback (0.0));
        ppqPositionOfLastBarStart = usablePpq (position->getPpqPositionOfLastBarStart().orFallback (0.0));
        timeInSamples = position->getTimeInSamples().orFallback (0);
    }

    /** A reported tempo as every synced part takes it: 120 BPM when it is not a positive number,
        else within minimumBpm .. maximumBpm. */
    static double usableBpm (double reported) noexcept
    {
        if (!std::isfinite (reported) || reported <= 0.0)
            return fallbackBpm;
        return juce::jlimit (minimumBpm, maximumBpm, reported);
    }

    /** A reported song position in quarter notes: 0 when it is not a number, else within
        -maximumPpq .. maximumPpq. */
    static double usablePpq (double reported) noexcept
    {
        if (!std::isfinite (reported))
            return 0.0;
        return juce::jlimit (-maximumPpq, maximumPpq, reported);
    }
};
