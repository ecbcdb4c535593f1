#include "synth/modulation/LFOGenerator.h"
#include "synth/modulation/TempoSync.h"

#include "RenderInBlocks.h"
#include "support/HangGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

// The tests of this file and their helpers, apart from other files' in a batch.
namespace LFOGeneratorTests
{

namespace
{
constexpr double rate = 48000.0;

enum Shape
{
    sine,
    square,
    triangle,
    sawUp,
    sawDown,
    sampleAndHold,
    sineMono,
    squareMono,
    triangleMono,
    sawUpMono,
    sawDownMono,
    sampleAndHoldMono
};

struct Lfo
{
    Lfo (int shape, float hz, float depth = 1.0f)
    {
        lfo.prepare (rate, 512);
        lfo.setType (shape);
        lfo.setRate (hz);
        lfo.setDepth (depth);
        lfo.restart (0.0f, true);
    }

    std::vector<float> next (int n) { return renderInBlocks (lfo, n); }

    LFOGenerator lfo{"LFO 1"};
};

/** Where a rising saw starts to fall: its wraps. */
std::vector<int> wrapIndices (const std::vector<float>& v)
{
    std::vector<int> wraps;
    for (size_t i = 2; i < v.size(); ++i)
        if (v[i] < v[i - 1] && v[i - 1] >= v[i - 2])
            wraps.push_back ((int) i);
    return wraps;
}

/** How many times a stepped signal starts a new step after having settled. */
int countSteps (const std::vector<float>& v)
{
    int steps = 0;
    for (size_t i = 2; i < v.size(); ++i)
        // A step is any clear change after a held value; the bar sits low because two random
        // draws now and then land within 1e-4 of each other.
        if (std::abs (v[i] - v[i - 1]) > 1.0e-6f && std::abs (v[i - 1] - v[i - 2]) < 1.0e-7f)
            ++steps;
    return steps;
}
} // namespace

TEST (LFOGenerator, SineAtOneHertzTakesOneSecond)
{
    Lfo l (sine, 1.0f);
    const auto v = l.next (48000);
    EXPECT_NEAR (v[0], 0.0f, 1.0e-3f);
    EXPECT_NEAR (v[11999], 1.0f, 1.0e-3f);
    EXPECT_NEAR (v[23999], 0.0f, 1.0e-3f);
    EXPECT_NEAR (v[35999], -1.0f, 1.0e-3f);
    EXPECT_NEAR (v[47999], 0.0f, 1.0e-3f);
}

TEST (LFOGenerator, CycleLengthIsSampleRateOverRate)
{
    for (float hz : {100.0f, 7.5f, 37.0f})
    {
        Lfo l (sawUp, hz);
        const auto wraps = wrapIndices (l.next (30000));
        ASSERT_GE (wraps.size(), 2u) << hz;
        const double expected = rate / hz;
        for (size_t i = 1; i < wraps.size(); ++i)
            EXPECT_NEAR (wraps[i] - wraps[i - 1], expected, 1.0) << hz;
    }

    // The slowest rate keeps its speed across a long cycle (10 s of 200 s here).
    Lfo slow (sawUp, 0.005f);
    slow.next (480000);
    EXPECT_NEAR (slow.lfo.getPhasePoints(), 0.005 * 10.0 * 2048.0, 1.0e-3);
}

TEST (LFOGenerator, StartValuesPerShape)
{
    const struct
    {
        int shape;
        float first;
    } cases[] = {{sine, 0.0f},      {square, -1.0f},    {triangle, -1.0f},  {sawUp, -1.0f},
                 {sawDown, 1.0f},   {sineMono, 0.5f},   {squareMono, 0.0f}, {triangleMono, 0.0f},
                 {sawUpMono, 0.0f}, {sawDownMono, 1.0f}};
    for (const auto& c : cases)
    {
        Lfo l (c.shape, 0.01f);
        EXPECT_NEAR (l.next (1)[0], c.first, 1.0e-3f) << "shape " << c.shape;
    }

    // The square holds its first value for the first half of the cycle.
    Lfo sq (square, 100.0f);
    const auto v = sq.next (480);
    EXPECT_FLOAT_EQ (v[200], -1.0f);
    EXPECT_FLOAT_EQ (v[300], 1.0f);
}

TEST (LFOGenerator, OneShotHoldsItsLastValueUntilRestarted)
{
    Lfo l (sawUp, 10.0f, 0.5f);
    l.lfo.setLoop (false);
    const auto v = l.next (6000);
    EXPECT_TRUE (l.lfo.isCycleDone());
    EXPECT_TRUE (wrapIndices (v).empty());
    const float held = v[5999];
    EXPECT_NEAR (held, 0.5f * (2.0f * 2047.0f / 2048.0f - 1.0f), 2.0e-3f); // just below +depth
    for (int i = 4800; i < 6000; ++i)
        EXPECT_FLOAT_EQ (v[(size_t) i], held);

    // The hold follows a new depth; a restart starts a new ramp from the bottom.
    l.lfo.setDepth (1.0f);
    EXPECT_FLOAT_EQ (l.next (4)[3], 2.0f * held);
    l.lfo.restart (0.0f, true);
    EXPECT_NEAR (l.next (1)[0], -1.0f, 1.0e-3f);
}

TEST (LFOGenerator, ALoopingLfoPlaysItsFirstCycleExactlyAsAOneShot)
{
    // A one-shot takes every sample one at a time; a looping one renders its steady stretch in a
    // run. Over the first cycle both give the same values and end at the same phase, with a delay
    // and fade-in, a phase offset and blocks that end anywhere.
    struct Case
    {
        float hz, delaySeconds;
        int numSamples; // most of the first cycle
        float phaseOffset;
    };
    // Without a delay, with one whose fade-in ends 1300 samples before the cycle does, and with
    // an offset outside 0 .. 1 (as modulation may leave it).
    for (const auto& c :
         {Case{7.3f, 0.0f, 6000, 0.3f}, Case{2.0f, 0.01f, 21000, 0.3f}, Case{7.3f, 0.0f, 6000, -1.7f}})
        for (int shape : {sine, square, triangle, sawUp, sawDownMono})
        {
            for (int blockSize : {1, 37, 512})
            {
                Lfo looping (shape, c.hz, 0.8f), oneShot (shape, c.hz, 0.8f);
                for (auto* l : {&looping, &oneShot})
                {
                    l->lfo.setPhaseOffset (c.phaseOffset);
                    l->lfo.setDelay (c.delaySeconds);
                    l->lfo.restart (12.5f, true);
                }
                oneShot.lfo.setLoop (false);

                const int numSamples = c.numSamples;
                const auto a = renderInBlocks (looping.lfo, numSamples, blockSize);
                const auto b = renderInBlocks (oneShot.lfo, numSamples, blockSize);
                ASSERT_FALSE (oneShot.lfo.isCycleDone());
                for (int i = 0; i < numSamples; ++i)
                    ASSERT_EQ (a[(size_t) i], b[(size_t) i])
                        << "shape " << shape << ", block " << blockSize << ", sample " << i;
                EXPECT_EQ (looping.lfo.getPhasePoints(), oneShot.lfo.getPhasePoints());
                EXPECT_EQ (looping.lfo.getHeldValue(), oneShot.lfo.getHeldValue());
            }
        }
}

TEST (LFOGenerator, DelayThenFadeIn)
{
    // Rate 0 at a quarter-cycle offset keeps "SQUARE MONO" at 1, so the output is the fade gain.
    Lfo l (squareMono, 0.0f);
    l.lfo.setPhaseOffset (0.75f);
    l.lfo.setDelay (1.0f);
    l.lfo.restart (0.0f, true);
    EXPECT_EQ (l.lfo.getDelaySamples(), 48000);
    const auto v = l.next (48000 + 19200 + 100);
    for (int i : {0, 1000, 47999})
        EXPECT_EQ (v[(size_t) i], 0.0f) << i;
    EXPECT_FLOAT_EQ (v[48000], 0.0f);
    EXPECT_NEAR (v[48000 + 9600], 0.5f, 1.0e-3f);
    EXPECT_NEAR (v[48000 + 19199], 1.0f, 1.0e-3f);
    EXPECT_FLOAT_EQ (v[48000 + 19250], 1.0f);

    // The delay is rounded to whole samples; without a delay there is no fade.
    l.lfo.setDelay (0.0123f);
    EXPECT_EQ (l.lfo.getDelaySamples(), 590);
    l.lfo.setDelay (0.0f);
    l.lfo.restart (0.0f, false);
    EXPECT_FLOAT_EQ (l.next (1)[0], 1.0f);
}

TEST (LFOGenerator, SyncedRatesFollowTheQuarterNoteInEveryTimeSignature)
{
    // Hosts count tempo in quarter notes, so "1/4" is one quarter note at the host tempo whatever
    // the time signature: 2 Hz at 120 BPM in 4/4, 6/8 and 2/2 alike.
    const struct
    {
        int numerator, denominator, index;
        double bpm;
        float hz;
    } cases[] = {
        {4, 4, TempoSync::quarterIndex, 120.0, 2.0f},
        {6, 8, TempoSync::quarterIndex, 120.0, 2.0f},
        {2, 2, TempoSync::quarterIndex, 120.0, 2.0f},
        {4, 4, 12, 120.0, 1.0f / 3.0f}, // "1/1d": six beats, 3 s
        {7, 8, 22, 120.0, 4.0f}, // "1/8"
        {4, 4, 39, 120.0, 2.0f}, // out of range: "1/4"
        {4, 4, -5, 120.0, 2.0f},
        {4, 4, TempoSync::quarterIndex, 0.0, 2.0f}, // no tempo from the host: 120 BPM
        {4, 4, TempoSync::quarterIndex, 5.0, 1.0f / 6.0f} // below 10 BPM counts as 10
    };
    for (const auto& c : cases)
    {
        LFOGenerator lfo ("LFO 1");
        lfo.prepare (rate, 512);
        HostPosition host;
        host.bpm = c.bpm;
        host.timeSigNumerator = c.numerator;
        host.timeSigDenominator = c.denominator;
        LFOGenerator::BlockSettings s;
        s.sync = true;
        s.syncIndex = c.index;
        lfo.updateForBlock (s, host);
        EXPECT_NEAR (lfo.getRate(), c.hz, 1.0e-5f)
            << c.numerator << "/" << c.denominator << " index " << c.index;
        EXPECT_NEAR (lfo.getIncrement(), c.hz * 2048.0f / 48000.0f, 1.0e-6f);
    }
}

TEST (LFOGenerator, PlayingHostLocksAFreeRunningSyncedLfoToTheSong)
{
    const struct
    {
        bool playing, retrig, connected;
        double ppq;
        float phasePoints;
    } cases[] = {
        {true, false, false, 2.5, 1024.0f}, // half-way through a quarter note
        {true, false, false, -0.25, -512.0f}, // pre-roll keeps its sign
        {true, false, false, 7.0, 0.0f},
        {false, false, false, 2.5, 300.0f}, // stopped: the phase runs on
        {true, true, false, 2.5, 300.0f}, // retriggered LFOs are not locked
        {true, false, true, 2.5, 300.0f}, // nor those whose controls are modulated
    };
    for (const auto& c : cases)
    {
        LFOGenerator lfo ("LFO 1");
        lfo.prepare (rate, 512);
        lfo.restart (300.0f, c.retrig);
        HostPosition host;
        host.isPlaying = c.playing;
        host.ppqPosition = c.ppq;
        LFOGenerator::BlockSettings s;
        s.sync = true;
        s.syncIndex = TempoSync::quarterIndex;
        s.retrig = c.retrig;
        s.controlsConnected = c.connected;
        lfo.updateForBlock (s, host);
        EXPECT_FLOAT_EQ (lfo.getPhasePoints(), c.phasePoints) << c.ppq;
    }

    // From a negative phase a one-shot is done only once the phase has risen past the cycle's end.
    Lfo l (sawUp, 100.0f);
    l.lfo.setLoop (false);
    l.lfo.restart (-512.0f, false);
    l.next (480);
    EXPECT_FALSE (l.lfo.isCycleDone());
    l.next (200);
    EXPECT_TRUE (l.lfo.isCycleDone());
}

TEST (LFOGenerator, BlockSettingsLeaveModulatedControlsAlone)
{
    LFOGenerator lfo ("LFO 1");
    lfo.prepare (rate, 512);
    lfo.setRate (3.0f);
    lfo.setDepth (0.25f);
    LFOGenerator::BlockSettings s;
    s.type = 2;
    s.rateHz = 9.0f;
    s.depth = 0.8f;
    s.delaySeconds = 0.5f;
    s.rateModulated = s.depthModulated = s.delayModulated = true;
    lfo.updateForBlock (s, {});
    EXPECT_EQ (lfo.getType(), 2);
    EXPECT_FLOAT_EQ (lfo.getRate(), 3.0f);
    EXPECT_FLOAT_EQ (lfo.getDepth(), 0.25f);
    EXPECT_EQ (lfo.getDelaySamples(), 0);

    s.rateModulated = s.depthModulated = s.delayModulated = false;
    lfo.updateForBlock (s, {});
    EXPECT_FLOAT_EQ (lfo.getRate(), 9.0f);
    EXPECT_FLOAT_EQ (lfo.getDepth(), 0.8f);
    EXPECT_EQ (lfo.getDelaySamples(), 24000);
}

TEST (LFOGenerator, OutOfRangeTypesAndZeroDepthAreSilentButKeepRunning)
{
    for (int type : {12, 63})
    {
        Lfo l (type, 10.0f);
        EXPECT_EQ (l.lfo.getType(), LFOGenerator::silentShape);
        EXPECT_EQ (l.next (600), std::vector<float> (600, 0.0f));
        EXPECT_NEAR (l.lfo.getPhasePoints(), 600.0f * 10.0f * 2048.0f / 48000.0f, 0.05f);
    }

    Lfo negative (-3, 10.0f);
    EXPECT_EQ (negative.lfo.getType(), sine);

    Lfo flat (sine, 100.0f, 0.0f);
    EXPECT_EQ (flat.next (1000), std::vector<float> (1000, 0.0f));
    EXPECT_NEAR (flat.lfo.getPhasePoints(), std::fmod (1000.0f * 100.0f * 2048.0f / 48000.0f, 2048.0f),
                 0.05f);

    Lfo half (square, 1.0f, 0.5f);
    EXPECT_FLOAT_EQ (half.next (10)[9], -0.5f);
}

TEST (LFOGenerator, SampleAndHoldStepsOncePerCycleAtAnyPhase)
{
    for (float offset : {0.0f, 0.5f, 0.9f})
    {
        for (int shape : {sampleAndHold, sampleAndHoldMono})
        {
            Lfo l (shape, 100.0f);
            l.lfo.setPhaseOffset (offset);
            const auto v = l.next (480 * 10 + 10); // ten crossings of the cycle end at every offset
            EXPECT_EQ (countSteps (v), 10) << "offset " << offset << " shape " << shape;
            for (float x : v)
            {
                EXPECT_LE (x, 1.0f);
                EXPECT_GE (x, shape == sampleAndHold ? -1.0f : 0.0f);
            }
        }
    }
}

TEST (LFOGenerator, LoopingAgainBringsTheOneShotPhaseIntoTheCycle)
{
    Lfo l (sawUp, 10.0f);
    l.lfo.setLoop (false);
    l.lfo.restart (5000.0f, true);
    l.lfo.setLoop (true);
    EXPECT_LE (l.lfo.getPhasePoints(), 2048.0f);
    EXPECT_NEAR (l.lfo.getPhasePoints(), 5000.0f - 4096.0f, 1.0e-3f);
}

TEST (LFOGenerator, TablesWrapAroundAndShapeTextsMatch)
{
    LFOGenerator lfo ("LFO 1");
    const auto& texts = LFOGenerator::getShapeTexts();
    ASSERT_EQ (texts.size(), LFOGenerator::numShapes);
    EXPECT_EQ (texts[5], "S/H");
    EXPECT_EQ (texts[11], "S/H MONO");
    for (int shape = 0; shape < LFOGenerator::numShapes; ++shape)
        EXPECT_EQ (lfo.getTable (shape)[2048], lfo.getTable (shape)[0]) << shape;
    EXPECT_FLOAT_EQ (lfo.getTable (triangle)[1024], 1.0f);
    EXPECT_FLOAT_EQ (lfo.getTable (sawDownMono)[0], 2047.0f / 2048.0f);
}

TEST (LFOGenerator, AnyFiniteRateEndsItsBlockWithThePhaseInTheCycle)
{
    // A modulated rate, or a tempo no host sends, may step the phase by many cycles a sample:
    // past about 1e20 Hz a cycle taken off is below the phase's resolution. Each shape's path:
    // the looping table, the per-sample random and one-shot, the delay's silence.
    const HangGuard guard ("LFOs at absurd rates", std::chrono::seconds (120));
    struct Case
    {
        int shape;
        bool loop;
        float delaySeconds;
    };
    const Case paths[] = {
        {sine, true, 0.0f}, {sampleAndHold, true, 0.0f}, {sawUp, false, 0.0f}, {triangle, true, 0.01f}};
    for (const float hz : {1.0e6f, 1.0e20f, 1.0e30f, std::numeric_limits<float>::max()})
        for (const auto& c : paths)
        {
            Lfo l (c.shape, 2.0f);
            l.lfo.setLoop (c.loop);
            l.lfo.setDelay (c.delaySeconds);
            l.lfo.restart (100.0f, true);
            l.lfo.setRate (hz);
            for (const float v : l.next (4096))
                ASSERT_TRUE (std::isfinite (v)) << hz << " shape " << c.shape;
            EXPECT_GE (l.lfo.getPhasePoints(), 0.0f) << hz << " shape " << c.shape;
            EXPECT_LT (l.lfo.getPhasePoints(), 2048.0f) << hz << " shape " << c.shape;
        }

    // Looping again after a one-shot stood far past its cycle.
    Lfo l (sawUp, 10.0f);
    l.lfo.setLoop (false);
    l.lfo.restart (1.0e30f, true);
    l.lfo.setLoop (true);
    EXPECT_GT (l.lfo.getPhasePoints(), 0.0f);
    EXPECT_LE (l.lfo.getPhasePoints(), 2048.0f);
}
} // namespace LFOGeneratorTests
