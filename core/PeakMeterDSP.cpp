/*
 * Meters the peak of each gathered block. gather copies or adds channels into one buffer. process
 * takes the absolute peak, lets the held level fall and clears the buffer. readAndReset gives the
 * message thread the higher of level and the peak since its last read.
 */
#include "core/PeakMeterDSP.h"

#include "platform/VectorOps.h"

void PeakMeterDSP::prepare (double newSampleRate, int maximumBlockSize)
{
    sampleRate = (float) newSampleRate;
    ensureBufferSize (maximumBlockSize);
    if (!buffer.hasBeenCleared())
        buffer.clear();
    numSamples = 0;
}

void PeakMeterDSP::ensureBufferSize (int newNumSamples)
{
    if (buffer.getNumSamples() >= newNumSamples)
        return;

    buffer.setSize (1, newNumSamples, false, true, false);
    buffer.clear();
}

void PeakMeterDSP::gather (const float* samples, int count)
{
    if (buffer.hasBeenCleared())
    {
        buffer.copyFrom (0, 0, samples, count); // also resets the clear mark
    }
    else
    {
        buffer.addFrom (0, 0, samples, count);
    }
}

void PeakMeterDSP::process()
{
    // The fall per block in level units: 512 samples at 48000 Hz with an 800 ms fall time gives
    // 512 / 38400 ≈ 0.0133.
    const float fall = (float) numSamples / (sampleRate * 0.001f * (float) fallTimeMs);
    float current = level.load();
    // An unordered comparison (a sample rate of 0 gives an infinite fall) drops the level to 0.
    current = (fall < current) ? current - fall : 0.0f;

    float peak = 0.0f;
    if (!buffer.hasBeenCleared() && numSamples >= 1)
    {
        const auto range = VectorOps::findMinAndMax (buffer.getReadPointer (0), numSamples);
        // The absolute peak comes from min and max, so a range of -0.9..0.5 gives 0.9.
        peak = juce::jmax (range.getEnd(), -range.getStart());
    }

    if (peak > current)
        current = peak;
    level.store (current);

    if (peak > maxSinceRead.load())
        maxSinceRead.store (peak);

    if (!buffer.hasBeenCleared())
        buffer.clear();
}

float PeakMeterDSP::readAndReset()
{
    const float value = juce::jmax (level.load(), maxSinceRead.load());
    maxSinceRead.store (0.0f);
    return value;
}
