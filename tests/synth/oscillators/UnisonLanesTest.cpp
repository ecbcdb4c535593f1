/*
 * Tests the unison lane renderer against a scalar reference. Each lane is one unison copy reading
 * a morphing wavetable, with its own phase, frame, increment and pan. render must add into left
 * and right what renderOneCopy computes for each lane in turn. Every case runs with registers of
 * four and, where the machine has registers of eight, again on a copy whose samples and lane state
 * must match bit for bit. A second test adds a per-sample gain for lane 0 and a sub lane after the
 * copies.
 */
#include "synth/oscillators/UnisonLanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// Cycle length of each frame. Each copy stores one extra value so interpolation at position
// frameLength - 1 can still read p + 1.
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
    // These point into this object's data vectors, so a copied Table would still read the
    // original's values.
    const float* pointers[numFrames];
};

// Nearest frame for a morph in [0, 1]; for example, 0.3 * 2 = 0.6 rounds to frame 1. The same
// function is passed to render as its frame selector.
int frameFor (float morph)
{
    return (int) std::lrint (morph * (numFrames - 1));
}

/** One copy alone, as the one-copy loop of the oscillator computes it. */
void renderOneCopy (const Table& table, const UnisonLanes::Block& b, float& phase, int& frame,
                    float increment, float panLeft, float panRight, float* left, float* right)
{
    // Reference loop for one lane: phase, frame, increment and pans are that lane's, and the phase
    // and frame are updated in place.
    const auto length = (float) frameLength;
    // Brings x into [0, length) by removing whole cycles; with length 64, -30 becomes 34. The last
    // check maps results that still fall outside, such as NaN or rounding up to length, to 0.
    auto wrap = [length] (float x) {
        if (x >= 0.0f && x < length)
            return x;
        x -= length * std::floor (x / length);
        return (x >= 0.0f && x < length) ? x : 0.0f;
    };
    for (int i = 0; i < b.numSamples; ++i)
    {
        // The step is capped at half a cycle, 32 here, however high the ratio.
        phase += std::min (increment * b.ratio[i], length * 0.5f);
        // The frame changes only when the phase wraps, so morph takes effect at cycle boundaries.
        // Written as !(phase < length) so that a NaN phase also wraps, and wrap then sets it to 0.
        if (!(phase < length))
        {
            frame = frameFor (b.morph[i]);
            phase = wrap (phase - length);
        }
        // Phase offset moves only the read position; the stored phase is unaffected.
        const auto x = wrap (phase + b.phaseOffset[i]);
        const auto y = b.pulseFactor[i] * x;
        // The pulse factor stretches the read position, and past the cycle the copy is silent; a
        // factor of 0 mutes it. For example, factor 1.7 at x = 40 gives 68, which is at least 64,
        // so nothing is added.
        if (b.pulseFactor[i] == 0.0f || y >= length)
            continue;
        // copyIndex chooses per sample which stored copy of the current frame is read, at a stride
        // of frameLength + 1.
        const auto* values = table.pointers[frame] + b.copyIndex[i] * (frameLength + 1);
        const auto p = (int) y;
        // Linear interpolation between p and p + 1, scaled by the block gain, then added (not
        // written) with the lane's pans.
        const auto v = (values[p] + (y - (float) p) * (values[p + 1] - values[p])) * b.gain;
        left[i] += v * panLeft;
        right[i] += v * panRight;
    }
}
/** Renders the lanes in registers of four into left and right, and checks that registers of
    eight, where the machine has them, give exactly the same samples, phases and frames. */
void renderInBothWidths (UnisonLanes& lanes, const UnisonLanes::Block& block, std::vector<float>& left,
                         std::vector<float>& right, const std::string& label)
{
    // The wide render starts from copies of the lanes and buffers taken before the narrow render
    // changes them, so both begin from the same state.
    auto wide = lanes;
    auto wideLeft = left, wideRight = right;
    lanes.useWide = false;
    lanes.render (block, left.data(), right.data(), frameFor);
    // On machines without registers of eight, only the four-wide render is run and checked.
    if (!UnisonLanes::hasWideRegisters())
        return;
    wide.useWide = true;
    wide.render (block, wideLeft.data(), wideRight.data(), frameFor);
    EXPECT_EQ (wideLeft, left) << label;
    EXPECT_EQ (wideRight, right) << label;
    EXPECT_EQ (wide.phases, lanes.phases) << label;
    EXPECT_EQ (wide.frames, lanes.frames) << label;
}

/** A render of the lanes against the expected one, sample by sample (only the order of the sum
    over the copies and of the gain products differs), and the first numLanes lanes' phases and
    frames against the expected state. */
void expectSameRender (const std::vector<float>& left, const std::vector<float>& right,
                       const std::vector<float>& expectedLeft, const std::vector<float>& expectedRight,
                       const UnisonLanes& lanes, const UnisonLanes& expected, int numLanes,
                       const std::string& label)
{
    // The tolerance allows for the different summation and gain order; phases and frames must
    // match exactly.
    for (size_t i = 0; i < left.size(); ++i)
    {
        ASSERT_NEAR (left[i], expectedLeft[i], 1.0e-5f) << label << ", sample " << i;
        ASSERT_NEAR (right[i], expectedRight[i], 1.0e-5f) << label << ", sample " << i;
    }
    for (size_t u = 0; u < (size_t) numLanes; ++u)
    {
        EXPECT_EQ (lanes.phases[u], expected.phases[u]) << label;
        EXPECT_EQ (lanes.frames[u], expected.frames[u]) << label;
    }
}
} // namespace

// Lane counts of 1, 3, 4, 5 and 8 fall below, on and above multiples of four. Each count runs once
// with offset and pulse data and once in the plain form.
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
        // The copy index switches every 16 samples.
        copy[(size_t) i] = (i / 16) % numCopies;
    }

    // Without phase offset and pulse width the lanes take a shorter path.
    const std::vector<float> noOffset (numSamples, 0.0f), noPulse (numSamples, 1.0f);

    for (const auto plain : {false, true})
        for (const auto numLanes : {1, 3, 4, 5, 8})
        {
            // The 0.3 is the shared gain that renderOneCopy reads as b.gain.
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
            // The buffers start non-zero so the check also proves that render adds rather than
            // overwrites.
            std::vector<float> left ((size_t) numSamples, 0.5f), right ((size_t) numSamples, -0.5f);
            auto expectedLeft = left, expectedRight = right;
            for (int l = 0; l < numLanes; ++l)
            {
                const auto u = (size_t) l;
                // Distinct per-lane values make any mix-up between lanes visible. Increments step
                // by 9.7, so from lane 4 on (3 + 38.8 > 32) every step hits the half-cycle cap.
                lanes.phases[u] = 5.3f * (float) l;
                lanes.frames[u] = l % numFrames;
                lanes.increments[u] = 3.0f + 9.7f * (float) l;
                lanes.panLeft[u] = 0.1f * (float) (l + 1);
                lanes.panRight[u] = 1.0f - 0.1f * (float) l;
            }
            // The reference runs on this copy, so lanes keeps its starting state for render.
            auto expected = lanes;
            for (size_t u = 0; u < (size_t) numLanes; ++u)
                renderOneCopy (table, block, expected.phases[u], expected.frames[u], expected.increments[u],
                               expected.panLeft[u], expected.panRight[u], expectedLeft.data(),
                               expectedRight.data());

            const auto label = std::to_string (numLanes) + " lanes, plain " + std::to_string (plain);
            renderInBothWidths (lanes, block, left, right, label);
            ASSERT_NO_FATAL_FAILURE (expectSameRender (left, right, expectedLeft, expectedRight, lanes,
                                                       expected, numLanes, label));
        }
}

TEST (UnisonLanes, TheFirstLaneGainAndTheSubLaneComputeWhatTheirLoopsCompute)
{
    // Lane 0 takes a gain of its own per sample; the sub runs in the lane after the copies with
    // its own shorter cycle, band-limited copy and gain, and neither phase offset nor pulse width.
    const Table table;
    constexpr int subLength = 48;
    std::vector<float> sub ((size_t) (numCopies * (subLength + 1)));
    for (size_t i = 0; i < sub.size(); ++i)
        sub[i] = std::cos (0.2f * (float) (i % (subLength + 1))) * (i > (size_t) subLength ? 0.5f : 1.0f);

    std::vector<float> ratio (numSamples), morph (numSamples), offset (numSamples), pulse (numSamples),
        firstGain (numSamples), subGain (numSamples);
    std::vector<int> copy (numSamples), subCopy (numSamples);
    for (int i = 0; i < numSamples; ++i)
    {
        const auto u = (size_t) i;
        ratio[u] = 1.0f + 0.5f * (float) i / numSamples;
        morph[u] = (float) i / numSamples;
        offset[u] = i < 150 ? 0.0f : 40.0f;
        pulse[u] = i < 100 ? 1.0f : 1.5f;
        copy[u] = (i / 16) % numCopies;
        subCopy[u] = (i / 32) % numCopies;
        firstGain[u] = 0.2f + 0.001f * (float) i;
        subGain[u] = 0.7f - 0.002f * (float) i;
    }
    const std::vector<float> noOffset (numSamples, 0.0f), noPulse (numSamples, 1.0f);

    for (const auto plain : {false, true})
        for (const auto numLanes : {1, 3, 4, 7, 8, 9, 11})
        {
            UnisonLanes::Block block{table.pointers,
                                     frameLength + 1,
                                     (float) frameLength,
                                     0.3f,
                                     ratio.data(),
                                     morph.data(),
                                     plain ? noOffset.data() : offset.data(),
                                     plain ? noPulse.data() : pulse.data(),
                                     copy.data(),
                                     numSamples,
                                     firstGain.data()};
            // The sub lane's table, stride, cycle length, copy index and gain are set by name
            // after construction.
            block.subData = sub.data();
            block.subCopyStride = subLength + 1;
            block.subLength = (float) subLength;
            block.subCopyIndex = subCopy.data();
            block.subGain = subGain.data();

            UnisonLanes lanes;
            lanes.numLanes = numLanes;
            // Going to <= numLanes also sets the sub lane's state at index numLanes, starting at
            // phase 30 in frame 0.
            for (int l = 0; l <= numLanes; ++l)
            {
                const auto u = (size_t) l;
                // Lane 1 starts before the cycle: its read position wraps into it.
                lanes.phases[u] = l == numLanes ? 30.0f : (l == 1 ? -30.0f : 5.3f * (float) l);
                lanes.frames[u] = l == numLanes ? 0 : l % numFrames;
                lanes.increments[u] = 3.0f + 9.7f * (float) l;
                lanes.panLeft[u] = 0.1f * (float) (l + 1);
                lanes.panRight[u] = 1.0f - 0.05f * (float) l;
            }

            // The copies one at a time, lane 0 with its own gain, then the sub's loop.
            std::vector<float> expectedLeft ((size_t) numSamples, 0.0f), expectedRight = expectedLeft;
            auto expected = lanes;
            std::vector<float> scaled ((size_t) numSamples);
            for (size_t u = 0; u < (size_t) numLanes; ++u)
            {
                std::vector<float> left ((size_t) numSamples, 0.0f), right = left;
                auto one = block;
                // Gain 1 here because lane 0's gain varies per sample; each lane's output is
                // scaled afterwards by firstGain or the block gain.
                one.gain = 1.0f;
                renderOneCopy (table, one, expected.phases[u], expected.frames[u], expected.increments[u],
                               expected.panLeft[u], expected.panRight[u], left.data(), right.data());
                for (size_t i = 0; i < (size_t) numSamples; ++i)
                {
                    const auto gain = u == 0 ? firstGain[i] : block.gain;
                    expectedLeft[i] += left[i] * gain;
                    expectedRight[i] += right[i] * gain;
                }
            }
            auto subPhase = expected.phases[(size_t) numLanes];
            for (int i = 0; i < numSamples; ++i)
            {
                subPhase +=
                    std::min (expected.increments[(size_t) numLanes] * ratio[(size_t) i], subLength * 0.5f);
                // The sub only removes whole cycles: no frame change, offset or pulse. Its step is
                // capped at 24, so for example 30 + 24 = 54 wraps to 6.
                if (!(subPhase >= 0.0f && subPhase < (float) subLength))
                    subPhase -= (float) subLength * std::floor (subPhase / (float) subLength);
                const auto* values = sub.data() + subCopy[(size_t) i] * (subLength + 1);
                const auto p = (int) subPhase;
                const auto v =
                    (values[p] + (subPhase - (float) p) * (values[p + 1] - values[p])) * subGain[(size_t) i];
                expectedLeft[(size_t) i] += v * expected.panLeft[(size_t) numLanes];
                expectedRight[(size_t) i] += v * expected.panRight[(size_t) numLanes];
            }

            std::vector<float> left ((size_t) numSamples, 0.0f), right = left;
            const auto label = std::to_string (numLanes) + " lanes, plain " + std::to_string (plain);
            renderInBothWidths (lanes, block, left, right, label);
            ASSERT_NO_FATAL_FAILURE (expectSameRender (left, right, expectedLeft, expectedRight, lanes,
                                                       expected, numLanes, label));
            // The sub lane's phase lies outside the range expectSameRender compares, so it is
            // checked here, exactly.
            EXPECT_EQ (lanes.phases[(size_t) numLanes], subPhase);
        }
}
