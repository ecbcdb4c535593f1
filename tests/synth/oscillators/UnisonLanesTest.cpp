#include "synth/oscillators/UnisonLanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr int frameLength = 64;
constexpr int numCopies = 2;
constexpr int numFrames = 3;
constexpr int numSamples = 300;

/** Frames of numCopies copies of frameLength + 1 values, each value telling frame, copy and
    position apart. */
struct Table
{
    Table()
    {
        for (int f = 0; f < numFrames; ++f)
        {
            auto& frame = data[(size_t) f];
            frame.resize ((size_t) (numCopies * (frameLength + 1)));
            for (int c = 0; c < numCopies; ++c)
                for (int i = 0; i <= frameLength; ++i)
                    frame[(size_t) (c * (frameLength + 1) + i)] =
                        std::sin (0.1f * (float) (i % frameLength) * (float) (f + 1)) + 0.25f * (float) c;
            pointers[(size_t) f] = frame.data();
        }
    }

    std::vector<float> data[numFrames];
    const float* pointers[numFrames];
};

int frameFor (float morph)
{
    return (int) std::lrint (morph * (numFrames - 1));
}

/** One copy alone, as the one-copy loop of the oscillator computes it. */
void renderOneCopy (const Table& table, const UnisonLanes::Block& b, float& phase, int& frame,
                    float increment, float panLeft, float panRight, float* left, float* right)
{
    const auto length = (float) frameLength;
    auto wrap = [length] (float x) {
        if (x >= 0.0f && x < length)
            return x;
        x -= length * std::floor (x / length);
        return (x >= 0.0f && x < length) ? x : 0.0f;
    };
    for (int i = 0; i < b.numSamples; ++i)
    {
        phase += std::min (increment * b.ratio[i], length * 0.5f);
        if (!(phase < length))
        {
            frame = frameFor (b.morph[i]);
            phase = wrap (phase - length);
        }
        const auto x = wrap (phase + b.phaseOffset[i]);
        const auto y = b.pulseFactor[i] * x;
        if (b.pulseFactor[i] == 0.0f || y >= length)
            continue;
        const auto* values = table.pointers[frame] + b.copyIndex[i] * (frameLength + 1);
        const auto p = (int) y;
        const auto v = (values[p] + (y - (float) p) * (values[p + 1] - values[p])) * b.gain;
        left[i] += v * panLeft;
        right[i] += v * panRight;
    }
}
} // namespace

TEST (UnisonLanes, EachLaneComputesWhatOneCopyAloneComputes)
{
    const Table table;
    std::vector<float> ratio (numSamples), morph (numSamples), offset (numSamples), pulse (numSamples);
    std::vector<int> copy (numSamples);
    for (int i = 0; i < numSamples; ++i)
    {
        ratio[(size_t) i] = 1.0f + 0.5f * (float) i / numSamples; // some copies hit the half-cycle limit
        morph[(size_t) i] = (float) i / numSamples;
        offset[(size_t) i] = i < 100 ? 0.0f : (i < 200 ? 40.0f : -150.0f); // wraps both ways
        pulse[(size_t) i] = i < 150 ? 1.0f : (i < 250 ? 1.7f : 0.0f); // silent parts of the cycle, and off
        copy[(size_t) i] = (i / 16) % numCopies;
    }

    // Without phase offset and pulse width the lanes take a shorter path.
    const std::vector<float> noOffset (numSamples, 0.0f), noPulse (numSamples, 1.0f);

    for (const auto plain : {false, true})
        for (const auto numLanes : {1, 3, 4, 5, 8})
        {
            const UnisonLanes::Block block{table.pointers,
                                           frameLength + 1,
                                           (float) frameLength,
                                           0.3f,
                                           ratio.data(),
                                           morph.data(),
                                           plain ? noOffset.data() : offset.data(),
                                           plain ? noPulse.data() : pulse.data(),
                                           copy.data(),
                                           numSamples};
            UnisonLanes lanes;
            lanes.numLanes = numLanes;
            std::vector<float> left ((size_t) numSamples, 0.5f), right ((size_t) numSamples, -0.5f);
            auto expectedLeft = left, expectedRight = right;
            for (int l = 0; l < numLanes; ++l)
            {
                const auto u = (size_t) l;
                lanes.phases[u] = 5.3f * (float) l;
                lanes.frames[u] = l % numFrames;
                lanes.increments[u] = 3.0f + 9.7f * (float) l;
                lanes.panLeft[u] = 0.1f * (float) (l + 1);
                lanes.panRight[u] = 1.0f - 0.1f * (float) l;
            }
            auto expected = lanes;
            for (size_t u = 0; u < (size_t) numLanes; ++u)
                renderOneCopy (table, block, expected.phases[u], expected.frames[u], expected.increments[u],
                               expected.panLeft[u], expected.panRight[u], expectedLeft.data(),
                               expectedRight.data());

            // Registers of eight, where the machine has them, give exactly what registers of four give.
            auto wide = lanes;
            auto wideLeft = left, wideRight = right;
            lanes.useWide = false;
            lanes.render (block, left.data(), right.data(), frameFor);
            if (UnisonLanes::hasWideRegisters())
            {
                wide.useWide = true;
                wide.render (block, wideLeft.data(), wideRight.data(), frameFor);
                EXPECT_EQ (wideLeft, left) << numLanes << " lanes, plain " << plain;
                EXPECT_EQ (wideRight, right) << numLanes << " lanes, plain " << plain;
                EXPECT_EQ (wide.phases, lanes.phases);
                EXPECT_EQ (wide.frames, lanes.frames);
            }

            for (size_t i = 0; i < (size_t) numSamples; ++i)
            {
                // Only the order of the sum over the copies and of the gain products differs.
                ASSERT_NEAR (left[i], expectedLeft[i], 1.0e-5f)
                    << numLanes << " lanes, plain " << plain << ", sample " << i;
                ASSERT_NEAR (right[i], expectedRight[i], 1.0e-5f)
                    << numLanes << " lanes, plain " << plain << ", sample " << i;
            }
            for (size_t u = 0; u < (size_t) numLanes; ++u)
            {
                EXPECT_EQ (lanes.phases[u], expected.phases[u]);
                EXPECT_EQ (lanes.frames[u], expected.frames[u]);
            }
        }
}
