#include "fx/space/DelayLine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
/** Feeds a prepared line a constant delay for settle samples, then an impulse, and returns the
    position of the impulse's energy centre in the output (in samples after the impulse). */
double heardDelay (DelayLine& line, double delay, int settle)
{
    line.setDelay (delay);
    for (int i = 0; i < settle; ++i)
    {
        (void) line.readInterpolated();
        line.write (0.0f);
    }
    double weighted = 0.0, total = 0.0;
    for (int i = 0; i < line.getCapacity(); ++i)
    {
        const float y = line.readInterpolated();
        line.write (i == 0 ? 1.0f : 0.0f);
        weighted += i * (double) y;
        total += y;
    }
    return weighted / total;
}
} // namespace

TEST (DelayLine, AConstantDelayIsHeardThroughItsAverage)
{
    // capacity 4 s and a 0.2 s window, as the units prepare it: heard = d + 1 - d / W.
    for (double rate : {44100.0, 48000.0})
    {
        const int capacity = (int) (4.0 * rate), window = (int) (0.2 * rate);
        for (double d : {1.0, 100.0, 12000.5, 100000.0})
        {
            DelayLine line;
            line.prepare (capacity, window);
            EXPECT_NEAR (heardDelay (line, d, window + 10), d + 1.0 - d / window, 0.02) << rate << " " << d;
        }
    }
}

TEST (DelayLine, GlidesUpAfterPrepareAndClampsToTheRing)
{
    // Right after preparing the average holds nothing, so the delay rises by d / W a sample:
    // with d = W / 2 an impulse written now comes back whole two samples later.
    DelayLine line;
    line.prepare (176400, 8820);
    line.setDelay (0.5 * 8820.0);
    EXPECT_EQ (line.readInterpolated(), 0.0f);
    line.write (1.0f);
    (void) line.readInterpolated(); // half a sample between two points
    line.write (0.0f);
    EXPECT_FLOAT_EQ (line.readInterpolated(), 1.0f);

    // Ten seconds is held at the ring: capacity - 19 at 44.1 kHz, never wrapped round.
    DelayLine clamped;
    clamped.prepare (176400, 8820);
    EXPECT_NEAR (heardDelay (clamped, 441000.0, 8830), 176400.0 - 19.0, 0.02);

    // A NaN delay is taken as the shortest.
    DelayLine shortest;
    shortest.prepare (176400, 8820);
    EXPECT_NEAR (heardDelay (shortest, std::nan (""), 8830), 2.0 - 1.0 / 8820.0, 0.02);
}
