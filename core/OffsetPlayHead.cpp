#include "core/OffsetPlayHead.h"

#include "core/HostPosition.h"

#include <cmath>

void OffsetPlayHead::start (juce::AudioPlayHead* host, double sampleRate)
{
    blockStart = host != nullptr ? host->getPosition() : juce::Optional<PositionInfo>{};
    rate = sampleRate > 0.0 ? sampleRate : 44100.0;
    offset = 0;
}

juce::Optional<juce::AudioPlayHead::PositionInfo> OffsetPlayHead::getPosition() const
{
    // A stopped transport stands still: the host reports the same place for every block.
    if (!blockStart.hasValue() || offset == 0 || !blockStart->getIsPlaying())
        return blockStart;

    auto info = *blockStart;
    const double seconds = (double) offset / rate;
    if (const auto samples = info.getTimeInSamples())
        info.setTimeInSamples (*samples + offset);
    if (const auto time = info.getTimeInSeconds())
        info.setTimeInSeconds (*time + seconds);
    // Moved on at the tempo the block reads (HostPosition's bounds), so that an absurd tempo
    // does not carry the position past them.
    const auto bpm = info.getBpm();
    if (const auto ppq = info.getPpqPosition();
        ppq.hasValue() && bpm.hasValue() && std::isfinite (*bpm) && *bpm > 0.0)
        info.setPpqPosition (*ppq + seconds * HostPosition::usableBpm (*bpm) / 60.0);
    return info;
}
