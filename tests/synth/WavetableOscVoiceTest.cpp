#include "support/AllocationCounter.h"
#include "tests/synth/OscTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace OscTest;

namespace
{
constexpr float rate48k = 48000.0f;

class WavetableOscVoiceTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        folder = std::make_unique<TempFolder>();
        sine = makeCycleTable (folder->file ("Sine.wav"), AdditiveCycle::sine());
        saw = makeCycleTable (folder->file ("Saw.wav"), AdditiveCycle::saw());
        // Two frames: a full sine, then the same sine at a third of its level.
        twoFrames = makeWavetable (folder->file ("Two.wav"), 2, [] (int f, float* dest) {
            AdditiveCycle::render (dest, frameLength, 1, AdditiveCycle::sine());
            juce::FloatVectorOperations::multiply (dest, f == 0 ? 1.0f : 1.0f / 3.0f, frameLength);
        });
    }

    static void TearDownTestSuite()
    {
        sine = saw = twoFrames = nullptr;
        folder.reset();
    }

    /** Fills the data and starts the note as a voice does. */
    void start (WavetableOscVoice& engine, const WavetableValues& values, const NoteStart& note, float rate,
                RyxWavetable* table = sine.get(), RyxWavetable* sub = nullptr)
    {
        fill (data, values, 512);
        engine.setSubWave (sub);
        startNote (engine, data, table, rate, note);
    }

    static inline std::unique_ptr<TempFolder> folder;
    static inline RyxWavetable::Ptr sine, saw, twoFrames;

    juce::PropertySet settings;
    RyxWavetableOscData data;
};

double noteHz (int note)
{
    return 440.0 * std::pow (2.0, (note - 69) / 12.0);
}
} // namespace

TEST_F (WavetableOscVoiceTest, KeyTrackingSetsThePitch)
{
    struct Case
    {
        float keyTrack;
        int note;
        float rate;
        double expectedHz;
    };
    const Case cases[] =
        {
            {1.0f, 69, rate48k, 440.0},
            {1.0f, 60, rate48k, 261.6256},
            {1.0f, 69, 44100.0f, 440.0},
            {1.0f, 81, 96000.0f, 880.0},
            {0.0f, 40, rate48k, 261.62558}, // key tracking off: one pitch for every note
            {0.0f, 100, rate48k, 261.62558},
            {0.5f, 84, rate48k, 261.62558 * 2.0}, // compressed around note 60: two octaves up become one
        };

    for (const auto& c : cases)
    {
        WavetableOscVoice engine (settings);
        WavetableValues values;
        values.keyTrack = c.keyTrack;
        start (engine, values, c.note, c.rate);
        const auto out = render (engine, data, (int) c.rate, 512);
        EXPECT_NEAR (zeroCrossingFrequency (mono (out), c.rate), c.expectedHz, c.expectedHz * 2.0e-5)
            << "key track " << c.keyTrack << ", note " << c.note << ", rate " << c.rate;
    }
}

TEST_F (WavetableOscVoiceTest, DetuneCentsFollowTheSpreadCurve)
{
    // Spread 0.5 spaces the four pairs evenly between 5 and 65 cents at full detune.
    EXPECT_NEAR (WavetableOscVoice::detuneCents (2, 1.0f, 0.5f), 18.333f, 1.0e-3f);
    EXPECT_NEAR (WavetableOscVoice::detuneCents (4, 1.0f, 0.5f), 31.667f, 1.0e-3f);
    EXPECT_NEAR (WavetableOscVoice::detuneCents (6, 1.0f, 0.5f), 45.0f, 1.0e-3f);
    EXPECT_NEAR (WavetableOscVoice::detuneCents (8, 1.0f, 0.5f), 58.333f, 1.0e-3f);
    // Spread 0 crowds the pairs towards 5 cents; spread 1 pushes them all near 60.
    EXPECT_NEAR (WavetableOscVoice::detuneCents (2, 1.0f, 0.0f), 5.0f + 60.0f * std::pow (2.0f / 9.0f, 8.0f),
                 1.0e-4f);
    EXPECT_NEAR (WavetableOscVoice::detuneCents (8, 1.0f, 0.0f), 5.0f + 60.0f * std::pow (8.0f / 9.0f, 8.0f),
                 1.0e-3f);
    EXPECT_NEAR (WavetableOscVoice::detuneCents (2, 1.0f, 1.0f),
                 5.0f + 60.0f * std::pow (2.0f / 9.0f, 0.125f), 1.0e-3f);
    EXPECT_NEAR (WavetableOscVoice::detuneCents (6, 0.5f, 0.5f), 22.5f, 1.0e-3f);
    EXPECT_EQ (WavetableOscVoice::detuneCents (8, 0.0f, 0.3f), 0.0f);
}

TEST_F (WavetableOscVoiceTest, UnisonCopiesHaveTheirDetuneAndPan)
{
    // Each copy of a sine shows up as its own line: its frequency carries its detune, its left
    // and right levels its pan. Copy order: +c2, -c2, +c4, -c4, +c6, -c6, +c8, -c8, centre.
    constexpr int note = 93; // 1760 Hz: the lines lie at least 13 Hz apart
    constexpr int length = 1 << 16;
    const float cents[] = {18.333f, -18.333f, 31.667f, -31.667f, 45.0f, -45.0f, 58.333f, -58.333f, 0.0f};

    for (int count = 1; count <= WavetableOscVoice::maxUnison; ++count)
    {
        WavetableOscVoice engine (settings);
        WavetableValues values;
        values.unison = count;
        values.detune = 1.0f;
        start (engine, values, note, rate48k);
        const auto out = render (engine, data, length, 512);

        for (int u = 0; u < count; ++u)
        {
            const auto frequency = noteHz (note) * std::pow (2.0, (count == 1 ? 0.0f : cents[u]) / 1200.0);
            const auto centred = count % 2 == 1 && count != 9 && u == count - 1;
            const auto pan = centred ? 0.5f : WavetableOscVoice::defaultUnisonPans[(size_t) u];
            const auto level = 0.9 / std::sqrt ((double) count);
            const auto angle = juce::MathConstants<double>::halfPi * pan;

            EXPECT_NEAR (amplitudeAt (out.getReadPointer (0), length, frequency, rate48k),
                         level * std::cos (angle), 0.01)
                << count << " copies, copy " << u + 1 << " left";
            EXPECT_NEAR (amplitudeAt (out.getReadPointer (1), length, frequency, rate48k),
                         level * std::sin (angle), 0.01)
                << count << " copies, copy " << u + 1 << " right";
        }
    }
}

TEST_F (WavetableOscVoiceTest, PansComeFromTheSettingsAndTheWidth)
{
    settings.setValue ("oscVoice1pan", 0.25);
    settings.setValue ("oscVoice2pan", 0.75);
    WavetableOscVoice engine (settings);
    EXPECT_EQ (engine.getUnisonPan (0), 0.25f);
    EXPECT_EQ (engine.getUnisonPan (1), 0.75f);
    EXPECT_EQ (engine.getUnisonPan (2), 0.0f); // a missing key keeps its built-in pan
    EXPECT_EQ (engine.getUnisonPan (8), 0.5f);

    struct Case
    {
        int count;
        float pan, width, copyPan;
    };
    // The copy sits at pan + (copy pan - pan) x width x (1 - 2 |pan - 0.5|).
    const Case cases[] = {
        {2, 0.5f, 1.0f, 0.25f},
        {2, 0.5f, 0.5f, 0.375f},
        {2, 0.5f, 0.0f, 0.5f},
        {1, 0.2f, 1.0f, 0.2f + 0.3f * 0.4f}, // one copy: pulled from the pan towards the middle
    };
    constexpr int length = 1 << 15;
    for (const auto& c : cases)
    {
        WavetableOscVoice e (settings);
        WavetableValues values;
        values.unison = c.count;
        values.detune = 1.0f;
        values.pan = c.pan;
        values.width = c.width;
        start (e, values, 93, rate48k);
        const auto out = render (e, data, length, 512);
        const auto frequency = noteHz (93) * (c.count == 1 ? 1.0 : std::pow (2.0, 18.333 / 1200.0));
        const auto level = 0.9 / std::sqrt ((double) c.count);
        const auto angle = juce::MathConstants<double>::halfPi * c.copyPan;
        EXPECT_NEAR (amplitudeAt (out.getReadPointer (0), length, frequency, rate48k),
                     level * std::cos (angle), 0.01);
        EXPECT_NEAR (amplitudeAt (out.getReadPointer (1), length, frequency, rate48k),
                     level * std::sin (angle), 0.01);
    }
}

TEST_F (WavetableOscVoiceTest, CopyChoiceFollowsTheFrequency)
{
    struct Case
    {
        float frequency;
        bool fmOff;
        int copy;
        float gain;
    };
    const auto fadeStart = 20.0f * std::pow (2.0f, 39.0f / 4.0f);
    const Case cases[] = {
        {10.0f, true, 0, 1.0f},
        {20.0f, true, 1, 1.0f},
        {440.0f, true, 18, 1.0f}, // 4 log2 (22) = 17.8
        {1000.0f, false, 23, 1.0f},
        {fadeStart * 1.001f, true, 40, std::sqrt (1.0f - (fadeStart * 0.001f) / (20480.0f - fadeStart))},
        {18850.0f, true, 40, std::sqrt (1.0f - (18850.0f - fadeStart) / (20480.0f - fadeStart))},
        {20500.0f, true, 41, 0.0f}, // silent from 20480 Hz with FM off
        {20500.0f, false, 40, 1.0f}, // FM keeps the last copy with a fundamental
        {18850.0f, false, 40, 1.0f},
        {1.0e6f, true, 41, 0.0f},
        {0.0f, true, 0, 1.0f},
    };
    for (const auto& c : cases)
    {
        const auto choice = WavetableOscVoice::chooseCopy (c.frequency, c.fmOff, 96000.0f);
        EXPECT_EQ (choice.copy, c.copy) << c.frequency;
        EXPECT_NEAR (choice.gain, c.gain, 1.0e-4f) << c.frequency;
    }

    // At 32 kHz the fade would lie above Nyquist: the copy is silent.
    EXPECT_EQ (WavetableOscVoice::chooseCopy (18000.0f, true, 32000.0f).gain, 0.0f);
    // At 40 kHz the fade ends at Nyquist instead of 20480 Hz.
    EXPECT_NEAR (WavetableOscVoice::chooseCopy (19000.0f, true, 40000.0f).gain,
                 std::sqrt (1.0f - (19000.0f - fadeStart) / (20000.0f - fadeStart)), 1.0e-4f);
}

TEST_F (WavetableOscVoiceTest, CopiesInLanesSoundAsCopiesOneAtATime)
{
    // Hard left the copy pans cancel out: a width that moves in every sample changes nothing but
    // sends the copies through the one-copy loop, the reference for the lanes.
    const auto frames = makeWavetable (folder->file ("Frames.wav"), 3, [] (int f, float* dest) {
        AdditiveCycle::render (dest, frameLength, 1 + 40 * f,
                               f == 1 ? AdditiveCycle::square() : AdditiveCycle::saw());
    });
    constexpr int length = 4096, blockSize = 512;

    struct Case
    {
        const char* name;
        int note;
        float fromTune, toTune, phase, pulseWidth, sub;
    };
    const Case cases[] = {
        {"plain", 60, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f},
        {"sweeping", 48, 0.5f, 4.0f, 0.0f, 0.0f, 0.5f}, // the copy choice changes within blocks
        {"shaped", 64, 0.7f, 2.5f, 0.3f, 0.4f, 0.5f},
        {"fading", 127, 1.3f, 1.7f, 0.0f, 0.0f, 0.0f}, // the first copy's fade moves with each measurement
        {"shaped fading", 127, 1.2f, 1.6f, 0.6f, 0.1f, 0.3f},
    };

    for (const auto& c : cases)
        for (int count = 1; count <= WavetableOscVoice::maxUnison; ++count)
            for (const auto wide : {false, true})
            {
                auto run = [&] (bool oneAtATime) {
                    WavetableOscVoice engine (settings);
                    engine.setWideLanes (wide);
                    WavetableValues values;
                    values.unison = count;
                    values.detune = 0.6f;
                    values.pan = 0.0f;
                    values.phase = c.phase;
                    values.pulseWidth = c.pulseWidth;
                    values.sub = c.sub;
                    start (engine, values, c.note, rate48k, frames.get(), saw.get());
                    return render (engine, data, length, blockSize, 0, [&] (int pos) {
                        for (int i = 0; i < blockSize; ++i)
                        {
                            const auto at = (float) (pos + i) / (float) length;
                            data.tuneBuffer.setSample (0, i, c.fromTune + (c.toTune - c.fromTune) * at);
                            data.morphBuffer.setSample (0, i, at); // the copies move through the frames
                            if (oneAtATime)
                                data.widthBuffer.setSample (0, i, i % 2 == 0 ? 1.0f : 0.5f);
                        }
                    });
                };
                const auto reference = run (true);
                const auto lanes = run (false);
                ASSERT_GT (peakOf (reference), 0.05f) << c.name;
                EXPECT_LT (maxDifference (reference, lanes), 1.0e-5f * juce::jmax (1.0f, peakOf (reference)))
                    << c.name << ", " << count << " copies, wide " << wide;
            }
}

TEST_F (WavetableOscVoiceTest, HighNotesPlayNothingAbove22kHzWithoutFm)
{
    // At 96 kHz everything up to 48 kHz is visible without aliasing.
    constexpr float rate = 96000.0f;
    constexpr int order = 15;
    for (int note = 48; note <= 127; note += 8)
    {
        WavetableOscVoice engine (settings);
        WavetableValues values;
        values.unison = 3;
        values.detune = 0.5f;
        start (engine, values, note, rate, saw.get());
        const auto power = powerSpectrum (mono (render (engine, data, 1 << order, 256)).data(), order);

        double total = 0.0, above = 0.0;
        for (size_t b = 0; b < power.size(); ++b)
        {
            total += power[b];
            if ((double) b * rate / (1 << order) > 22100.0)
                above += power[b];
        }
        // What is left up there is the linear interpolation's faint images, not harmonics.
        EXPECT_LT (above / total, 1.0e-6) << "note " << note;
    }
}

TEST_F (WavetableOscVoiceTest, ATopNoteFadesOutWithoutFmAndKeepsSoundingWithIt)
{
    constexpr float rate = 96000.0f;
    constexpr int length = 1 << 14;
    struct Case
    {
        float tune, fmAmount;
    };
    // Note 127 is 12543.9 Hz; the tuning ratio moves it into the fade (18816 Hz) and past it.
    const Case cases[] = {{1.5f, 0.0f}, {2.0f, 0.0f}, {2.0f, 0.01f}};
    for (const auto& c : cases)
    {
        WavetableOscVoice engine (settings);
        WavetableValues values;
        values.tune = c.tune;
        values.fmAmount = c.fmAmount;
        start (engine, values, 127, rate);
        const auto out = render (engine, data, length, 512);
        const auto frequency = (float) noteHz (127) * c.tune;
        const auto expected =
            0.9 * std::sqrt (0.5) * WavetableOscVoice::chooseCopy (frequency, c.fmAmount == 0.0f, rate).gain;
        EXPECT_NEAR (amplitudeAt (out.getReadPointer (0), length, frequency, rate), expected, 0.01)
            << "tune " << c.tune << ", FM " << c.fmAmount;
    }
}

TEST_F (WavetableOscVoiceTest, RenderingDoesNotDependOnTheBlockSize)
{
    // Glide, unison, sub oscillator, pulse width, sync and a velocity ramp across the block
    // boundaries: 32-sample blocks, 512-sample blocks and 512-sample blocks rendered in two
    // stretches (as the voice does at a fade end) give the same signal.
    const auto triangle = makeCycleTable (folder->file ("Triangle.wav"), AdditiveCycle::triangle());
    WavetableValues values;
    values.unison = 5;
    values.detune = 0.7f;
    values.pulseWidth = 0.25f;
    values.sync = 0.2f;
    values.sub = 0.8f;
    values.velocitySensitivity = 0.5f;

    auto run = [&] (int blockSize, int splitAt) {
        WavetableOscVoice engine (settings);
        start (engine, values, NoteStart (72, 0.8f).glidingFrom (60, 3000), rate48k, sine.get(),
               triangle.get());
        return render (engine, data, 8192, blockSize, splitAt, [&engine] (int pos) {
            if (pos == 2048)
                engine.retriggerVelocity (0.2f);
        });
    };

    // While the pitch glides the copy choice is refreshed every 16 samples of each rendered
    // stretch: blocks of 32 keep the same grid as blocks of 512; a stretch starting at sample 100
    // moves it, which may pick the next copy of the triangle a few samples earlier or later.
    const auto reference = run (512, 0);
    for (const auto& [blockSize, splitAt, tolerance] :
         {std::tuple{32, 0, 1.0e-5f}, std::tuple{512, 100, 1.0e-3f}})
    {
        EXPECT_LT (maxDifference (reference, run (blockSize, splitAt)), tolerance)
            << "blocks of " << blockSize << ", split at " << splitAt;
    }
    EXPECT_GT (peakOf (reference), 0.1f);
}

TEST_F (WavetableOscVoiceTest, GlideMovesLinearlyToTheNote)
{
    WavetableOscVoice engine (settings);
    start (engine, {}, NoteStart (69).glidingFrom (57, 4800), rate48k);
    const auto out = mono (render (engine, data, 48000, 512));
    // The ratio rises linearly from 0.5: over the first 1200 samples it averages 0.5625.
    const std::vector<float> first (out.begin(), out.begin() + 1200), last (out.begin() + 4800, out.end());
    EXPECT_NEAR (zeroCrossingFrequency (first, rate48k), 440.0 * 0.5625, 5.0);
    EXPECT_NEAR (zeroCrossingFrequency (last, rate48k), 440.0, 0.01);

    // Glide on with no glide time plays the new pitch at once.
    WavetableOscVoice jump (settings);
    start (jump, {}, NoteStart (69).glidingFrom (57, 0), rate48k);
    EXPECT_NEAR (zeroCrossingFrequency (mono (render (jump, data, 4800, 512)), rate48k), 440.0, 0.05);

    // Legato re-targeting glides the running note to the new one.
    engine.setNoteFrequency (data, 81, 2400, false);
    const auto moved = mono (render (engine, data, 24000, 512));
    EXPECT_NEAR (zeroCrossingFrequency (std::vector<float> (moved.begin() + 2400, moved.end()), rate48k),
                 880.0, 0.02);
}

TEST_F (WavetableOscVoiceTest, VelocityScalesTheLevel)
{
    struct Case
    {
        float sensitivity, velocity, gain;
    };
    const Case cases[] = {{0.0f, 0.1f, 1.0f},
                          {1.0f, 0.5f, 0.635f},
                          {1.0f, 1.0f, 1.27f},
                          {-1.0f, 0.0f, 1.27f},
                          {-0.5f, 1.0f, 0.5f}};
    for (const auto& c : cases)
    {
        WavetableOscVoice engine (settings);
        WavetableValues values;
        values.velocitySensitivity = c.sensitivity;
        start (engine, values, NoteStart (69, c.velocity), rate48k);
        const auto out = render (engine, data, 4800, 512);
        EXPECT_NEAR (out.getMagnitude (0, 0, 4800), 0.9f * std::sqrt (0.5f) * c.gain, 1.0e-3f)
            << c.sensitivity << " / " << c.velocity;
    }
}

TEST_F (WavetableOscVoiceTest, PulseWidthCompressesTheCycleAndSubPlaysAnOctaveDown)
{
    // Pulse width 0.5 plays the whole cycle in the first half of each period, silence after.
    WavetableOscVoice engine (settings);
    WavetableValues values;
    values.pulseWidth = 0.5f;
    start (engine, values, 69, rate48k);
    const auto left = render (engine, data, 48000, 512);
    const auto period = rate48k / 440.0f;
    int silentInSecondHalf = 0, secondHalf = 0;
    for (int i = 0; i < 48000; ++i)
    {
        const auto within = std::fmod ((float) (i + 1), period) / period;
        if (within > 0.52f && within < 0.98f)
        {
            ++secondHalf;
            silentInSecondHalf += left.getSample (0, i) == 0.0f ? 1 : 0;
        }
    }
    EXPECT_EQ (silentInSecondHalf, secondHalf);
    EXPECT_NEAR (amplitudeAt (left.getReadPointer (0), 48000, 880.0, rate48k), 0.9 * std::sqrt (0.5) * 0.5,
                 0.01);

    // Pulse width 1 silences the copies but not the sub oscillator, which sounds an octave down.
    WavetableOscVoice withSub (settings);
    values.pulseWidth = 1.0f;
    values.sub = 1.0f;
    start (withSub, values, 69, rate48k, sine.get(), sine.get());
    const auto sub = render (withSub, data, 48000, 512);
    EXPECT_NEAR (zeroCrossingFrequency (mono (sub), rate48k), 220.0, 0.01);
    EXPECT_NEAR (sub.getMagnitude (0, 0, 48000), 0.9f * std::sqrt (0.5f), 1.0e-3f);
}

TEST_F (WavetableOscVoiceTest, SyncReadsTheFrameFasterUnderTheWindow)
{
    WavetableOscVoice engine (settings);
    WavetableValues values;
    values.sync = 1.0f;
    start (engine, values, 57, rate48k);
    const auto out = render (engine, data, 1 << 15, 512);
    // The frame runs 16 times per cycle; the window keeps the cycle's own pitch as the fundamental.
    const auto atSixteen = amplitudeAt (out.getReadPointer (0), 1 << 15, 220.0 * 16, rate48k);
    EXPECT_GT (atSixteen, 0.1);
    EXPECT_GT (atSixteen, 2.0 * amplitudeAt (out.getReadPointer (0), 1 << 15, 220.0 * 8, rate48k));
    EXPECT_NEAR (zeroCrossingFrequency (mono (out), rate48k), 220.0 * 16, 1.0);
}

TEST_F (WavetableOscVoiceTest, MorphAndMorphVelocityChooseTheFrame)
{
    struct Case
    {
        float morph, morphVelocity, velocity, level;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 1.0f, 0.9f}, {1.0f, 0.0f, 1.0f, 0.3f},
        {0.4f, 0.0f, 1.0f, 0.9f}, {0.0f, 1.0f, 1.0f, 0.3f}, // a positive amount: high velocities move up
        {0.0f, 1.0f, 0.0f, 0.9f}, {0.0f, -1.0f, 0.0f, 0.3f}, // a negative amount: low velocities move up
        {0.0f, -1.0f, 1.0f, 0.9f}};
    for (const auto& c : cases)
    {
        WavetableOscVoice engine (settings);
        WavetableValues values;
        values.morph = c.morph;
        values.morphVelocity = c.morphVelocity;
        start (engine, values, NoteStart (69, c.velocity), rate48k, twoFrames.get());
        const auto out = render (engine, data, 4800, 512);
        // Frames change only at the end of a cycle: measure after the first one.
        EXPECT_NEAR (out.getMagnitude (0, 200, 4600), c.level * std::sqrt (0.5f), 2.0e-3f)
            << c.morph << " / " << c.morphVelocity;
    }
}

TEST_F (WavetableOscVoiceTest, AFmSourceOfTwoModulatesWithTheSubOnlyWhileItSounds)
{
    auto run = [&] (int fmSource, float sub) {
        WavetableOscVoice engine (settings);
        WavetableValues values;
        values.fmSource = fmSource;
        values.fmAmount = 0.3f;
        values.sub = sub;
        start (engine, values, 69, rate48k, sine.get(), sine.get());
        return render (engine, data, 2048, 512);
    };
    EXPECT_GT (maxDifference (run (2, 0.5f), run (0, 0.5f)), 0.1f);
    EXPECT_EQ (maxDifference (run (2, 0.0f), run (0, 0.0f)), 0.0f);
}

TEST_F (WavetableOscVoiceTest, ADeliveredTableRestartsTheCopiesAtTheNextBlock)
{
    WavetableOscVoice engine (settings);
    WavetableValues values;
    values.unison = 3;
    values.detune = 0.4f;
    start (engine, values, 64, rate48k);
    render (engine, data, 1000, 500);

    engine.deliverWavetable (saw.get());
    EXPECT_EQ (engine.getWavetable(), sine); // nothing changes until the engine starts a block
    const auto afterSwap = render (engine, data, 512, 512);
    EXPECT_EQ (engine.getWavetable(), saw);

    // The same as a note started on the new table with its copies at phase 0.
    WavetableOscVoice fresh (settings);
    start (fresh, values, 64, rate48k, saw.get());
    const auto reference = render (fresh, data, 512, 512);
    for (int i = 0; i < 512; ++i)
        ASSERT_NEAR (afterSwap.getSample (0, i), reference.getSample (0, i), 1.0e-5f) << i;

    // A table set at a note start replaces a delivery that has not been taken yet.
    engine.deliverWavetable (sine.get());
    engine.setWavetable (twoFrames);
    EXPECT_TRUE (engine.beginBlock (data));
    EXPECT_EQ (engine.getWavetable(), twoFrames);

    // No table, or an empty one, plays nothing.
    const auto empty = TableTest::loadWavetable (folder->file ("missing.wav"), false);
    engine.deliverWavetable (empty.get());
    EXPECT_FALSE (engine.beginBlock (data));
    engine.setWavetable (nullptr);
    EXPECT_FALSE (engine.beginBlock (data));
}

TEST_F (WavetableOscVoiceTest, TablesDeliveredFromAnotherThreadNeverTearARender)
{
    const auto empty = TableTest::loadWavetable (folder->file ("missing.wav"), false);
    const auto before = sine->getReferenceCount();

    WavetableOscVoice engine (settings);
    WavetableValues values;
    values.unison = 3;
    values.sub = 0.5f;
    start (engine, values, 76, rate48k, sine.get(), saw.get());

    std::atomic<bool> done{false};
    std::thread deliverer ([&] {
        RyxWavetable* tables[] = {saw.get(), empty.get(), nullptr, twoFrames.get(), sine.get()};
        for (int i = 0; i < 20000; ++i)
        {
            engine.deliverWavetable (tables[i % 5]);
            engine.deliverSubWave (tables[(i + 2) % 5]);
        }
        done = true;
    });

    juce::AudioBuffer<float> oscBuffer (2, 64);
    int blocks = 0;
    bool bounded = true;
    while (!done || blocks < 100)
    {
        const juce::ScopedLock sl (engine.getLock());
        if (engine.beginBlock (data))
        {
            engine.render (data, OscBlockContext{oscBuffer, nullptr, nullptr, 0, 64});
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 64; ++i)
                    bounded = bounded && std::abs (oscBuffer.getSample (ch, i)) < 2.0f;
        }
        ++blocks;
    }
    deliverer.join();
    EXPECT_TRUE (bounded);

    // The last delivery wins; every reference taken on the way was given back.
    EXPECT_TRUE (engine.beginBlock (data));
    EXPECT_EQ (engine.getWavetable(), sine);
    EXPECT_EQ (engine.getSubWave(), empty);
    engine.setWavetable (nullptr);
    EXPECT_EQ (sine->getReferenceCount(), before);
}

TEST_F (WavetableOscVoiceTest, ModulationIsAddedToTheBlockValues)
{
    // A per-voice destination bound to the pan moves a single copy hard right.
    FloatParameterMod pan ("panOsc0", "Osc 1 Pan", "Osc 1 Pan", "Osc 1 Pan", "", true, 0.0f, 1.0f, 0.5f);
    pan.ensureModulationBufferSize (512);
    juce::FloatVectorOperations::fill (pan.modulationBuffer.getWritePointer (0), 0.5f, 512);
    pan.numConnections = 1;
    data.bindParameter (RyxOscData::Input::pan, &pan);

    WavetableOscVoice engine (settings);
    WavetableValues values;
    values.width = 0.0f;
    start (engine, values, 69, rate48k);
    const auto out = render (engine, data, 2048, 512);
    EXPECT_LT (out.getMagnitude (0, 0, 2048), 1.0e-6f);
    EXPECT_NEAR (out.getMagnitude (1, 0, 2048), 0.9f, 1.0e-3f);
    EXPECT_EQ (engine.getDisplayValues().morph, 0.0f);
}

TEST_F (WavetableOscVoiceTest, ATableArrivingDuringANoteStartsItAtItsOwnPitch)
{
    // The voice played note 57, stopped (giving its table back), and starts note 69 while the
    // oscillator's table is still loading; the table then arrives during the note.
    WavetableOscVoice engine (settings);
    start (engine, {}, 57, rate48k);
    render (engine, data, 2048, 512);
    engine.setWavetable (nullptr);

    engine.startNote (69, data, false, 69, 0, 1.0f, 0.0f);
    EXPECT_FALSE (engine.beginBlock (data));
    engine.deliverWavetable (sine.get());
    const auto out = render (engine, data, 24000, 512);
    EXPECT_NEAR (zeroCrossingFrequency (mono (out), rate48k), 440.0, 0.01);
}

TEST_F (WavetableOscVoiceTest, TheAudioThreadsWorkAllocatesNothing)
{
    WavetableOscVoice engine (settings);
    WavetableValues values;
    values.unison = 9;
    values.detune = 0.5f;
    values.sub = 0.5f;
    values.sync = 0.3f;
    values.pulseWidth = 0.2f;
    values.fmAmount = 0.2f;
    values.fmSource = 2;
    start (engine, values, 60, rate48k, saw.get(), sine.get());
    render (engine, data, 1024, 512);
    engine.deliverWavetable (twoFrames.get()); // posted from "another thread"

    juce::AudioBuffer<float> oscBuffer (2, 512);
    AllocationCounter::reset();
    {
        const AllocationCounter::Scope counting;
        audioThreadWork (engine, data, sine.get(), rate48k, oscBuffer);
        engine.setSubWave (nullptr);
    }
    EXPECT_EQ (AllocationCounter::count(), 0);
}
