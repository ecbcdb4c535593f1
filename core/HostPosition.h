#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

/** The processor's copy of the host's play head for the current block. Synced modulation, delays
    and the arpeggiator read it. Until a play head reports (or when it reports no usable tempo)
    it holds 120 BPM in 4/4, stopped. Written and read on the audio thread. */
struct HostPosition
{
    static constexpr double fallbackBpm = 120.0;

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
        bpm = reportedBpm.hasValue() && *reportedBpm > 0.0 && std::isfinite (*reportedBpm) ? *reportedBpm
                                                                                           : fallbackBpm;
        if (const auto sig = position->getTimeSignature())
        {
            timeSigNumerator = sig->numerator;
            timeSigDenominator = sig->denominator;
        }
        isPlaying = position->getIsPlaying();
        ppqPosition = finiteOrZero (position->getPpqPosition().orFallback (0.0));
        ppqPositionOfLastBarStart = finiteOrZero (position->getPpqPositionOfLastBarStart().orFallback (0.0));
        timeInSamples = position->getTimeInSamples().orFallback (0);
    }

    static double finiteOrZero (double x) noexcept { return std::isfinite (x) ? x : 0.0; }
};
