/*
 * Tests PeakMeterDSP. Producers gather samples by adding them into one buffer, and process takes
 * the block's peak into level and then clears the buffer. The level jumps up to a higher peak and
 * falls linearly to zero over about 800 ms of samples, and readAndReset returns the largest level
 * since the last read.
 */
#include "core/PeakMeterDSP.h"

#include <gtest/gtest.h>

namespace
{
// feed sets the block length, sizes the buffer, adds one constant block and processes it. silent
// does the same without gathering, so only the fall applies.
void feed (PeakMeterDSP& meter, float value, int n)
{
    std::vector<float> block ((size_t) n, value);
    meter.numSamples = n;
    meter.ensureBufferSize (n);
    meter.gather (block.data(), n);
    meter.process();
}

void silent (PeakMeterDSP& meter, int n)
{
    meter.numSamples = n;
    meter.ensureBufferSize (n);
    meter.process();
}
} // namespace

TEST (PeakMeterDSP, JumpsToPeakAndFallsLinearly)
{
    PeakMeterDSP meter;
    meter.sampleRate = 48000.0f;
    meter.level = 0.2f;
    feed (meter, -0.8f, 480);
    // The peak is taken by magnitude, so -0.8 reads 0.8.
    EXPECT_FLOAT_EQ (meter.level.load(), 0.8f);

    // A lower peak does not pull the level down.
    feed (meter, 0.1f, 480);
    EXPECT_GT (meter.level.load(), 0.78f);

    for (int blockSize : {64, 480})
    {
        PeakMeterDSP m;
        m.sampleRate = 48000.0f;
        feed (m, 1.0f, blockSize);
        // 38400 samples are 800 ms at 48 kHz: 600 blocks of 64 or 80 of 480. Two blocks short of
        // that, the level is still above 0, and four blocks later it is 0.
        const int blocksIn800ms = 38400 / blockSize;
        for (int b = 0; b < blocksIn800ms - 2; ++b)
            silent (m, blockSize);
        EXPECT_GT (m.level.load(), 0.0f) << blockSize;
        for (int b = 0; b < 4; ++b)
            silent (m, blockSize);
        EXPECT_EQ (m.level.load(), 0.0f) << blockSize;
    }
}

TEST (PeakMeterDSP, ProducersAddIntoOneBlock)
{
    PeakMeterDSP meter;
    meter.prepare (44100.0, 64);
    std::vector<float> half (64, 0.5f);
    meter.numSamples = 64;
    meter.gather (half.data(), 64);
    meter.gather (half.data(), 64);
    meter.process();
    // Two gathers of 0.5 add to a peak of 1.0.
    EXPECT_FLOAT_EQ (meter.level.load(), 1.0f);
    EXPECT_TRUE (meter.buffer.hasBeenCleared());
}

TEST (PeakMeterDSP, ReaderResetsMaxAndEdgeRates)
{
    PeakMeterDSP meter;
    meter.sampleRate = 48000.0f;
    feed (meter, 0.9f, 64);
    // The first read gives the peak and zeroes maxSinceRead. The next read falls back to the
    // current level.
    EXPECT_FLOAT_EQ (meter.readAndReset(), 0.9f);
    EXPECT_EQ (meter.maxSinceRead.load(), 0.0f);
    EXPECT_FLOAT_EQ (meter.readAndReset(), meter.level.load());

    // Zero samples with a rate set: no fall.
    const float before = meter.level.load();
    // A block of zero samples lets no time pass, so the level holds.
    silent (meter, 0);
    EXPECT_EQ (meter.level.load(), before);

    // No sample rate yet: the fall is infinite, the new peak then applies.
    PeakMeterDSP unprepared;
    unprepared.level = 0.5f;
    // With no sample rate set, the old 0.5 falls away at once and the new 0.3 peak takes over.
    feed (unprepared, 0.3f, 16);
    EXPECT_FLOAT_EQ (unprepared.level.load(), 0.3f);
}
