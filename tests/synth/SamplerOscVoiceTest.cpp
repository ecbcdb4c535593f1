#include "support/AllocationCounter.h"
#include "tests/synth/OscTestSupport.h"

#include <gtest/gtest.h>

using namespace OscTest;

namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;

class SamplerOscVoiceTest : public ::testing::Test
{
protected:
    /** A mono 44.1 kHz sample named after its root note A3 (440 Hz). */
    RyxSamplerTable::Ptr makeSample (const juce::String& name, int length,
                                     const std::function<float (int)>& value)
    {
        TableTest::writeAudio (folder.file (name + "_A3.wav"), length, 1,
                               [&] (int, int i) { return value (i); });
        return TableTest::loadSample (folder.file (name + "_A3.wav"));
    }

    void start (SamplerOscVoice& engine, RyxSamplerTable* sample, const SamplerValues& values,
                const NoteStart& note, float hostRate)
    {
        fill (data, values, 512);
        startNote (engine, data, sample, hostRate, note);
    }

    TempFolder folder;
    RyxSamplerOscData data;
};
} // namespace

TEST_F (SamplerOscVoiceTest, PlaybackRateFollowsRootNoteKeyTrackAndHostRate)
{
    constexpr int length = 44100;
    const auto sine = makeSample (
        "Sine", length, [] (int i) { return (float) (0.5 * std::sin (twoPi * 441.0 * i / 44100.0)); });
    ASSERT_EQ (sine->getRootNote(), 69);

    struct Case
    {
        int note;
        float keyTrack, hostRate;
        double framesPerSample;
    };
    const Case cases[] = {
        {69, 1.0f, 44100.0f, 1.0}, // the root note plays the sample at its own speed
        {69, 1.0f, 48000.0f, 0.91875}, // 44.1 kHz material at a 48 kHz host
        {81, 1.0f, 48000.0f, 2.0 * 0.91875},
        {57, 1.0f, 96000.0f, 0.5 * 0.459375},
        {30, 0.0f, 48000.0f, 261.62558 / 440.0 * 0.91875}, // key track off: every note at middle C
    };
    for (const auto& c : cases)
    {
        SamplerOscVoice engine;
        SamplerValues values;
        values.keyTrack = c.keyTrack;
        start (engine, sine.get(), values, c.note, c.hostRate);
        constexpr int rendered = 4800;
        render (engine, data, rendered, 512);
        EXPECT_NEAR (engine.getPlayPosition() * length, rendered * c.framesPerSample, 1.0e-2)
            << "note " << c.note << " at " << c.hostRate;
        // The pitch, once the hi-pass has settled.
        const auto out = render (engine, data, 16000, 512);
        EXPECT_NEAR (zeroCrossingFrequency (mono (out), c.hostRate),
                     441.0 * c.framesPerSample * c.hostRate / 44100.0, 0.02);
    }
}

TEST_F (SamplerOscVoiceTest, LoopOffStopsAtTheEndAndLoopOnReturnsToTheLoopPoint)
{
    const auto tone =
        makeSample ("Tone", 1000, [] (int i) { return (float) (0.5 * std::sin (twoPi * i / 50.0)); });
    SamplerValues values;
    values.end = 0.5f;

    SamplerOscVoice once;
    start (once, tone.get(), values, 69, 48000.0f);
    const auto out = render (once, data, 2048, 256);
    const auto endSample =
        (int) std::ceil (500.0 / 0.91875); // the first output sample at or past the end point
    EXPECT_GT (out.getMagnitude (0, endSample - 40, 40), 0.1f);
    // The rest of that block holds only the hi-pass's fading tail; the blocks after it are silent.
    const auto nextBlock = (endSample / 256 + 1) * 256;
    EXPECT_LT (out.getMagnitude (0, endSample, nextBlock - endSample), 0.01f);
    EXPECT_EQ (out.getMagnitude (0, nextBlock, 2048 - nextBlock), 0.0f);
    EXPECT_EQ (out.getMagnitude (1, nextBlock, 2048 - nextBlock), 0.0f);
    EXPECT_TRUE (once.hasEnded());

    values.loop = true;
    values.loopStart = 0.5f; // loop position 0 + (0.5 - 0) x 0.5 = 0.25
    SamplerOscVoice looping;
    start (looping, tone.get(), values, 69, 48000.0f);
    render (looping, data, endSample + 1, 64);
    ASSERT_TRUE (looping.hasEnded());
    for (int block = 0; block < 200; ++block)
    {
        render (looping, data, 37, 37);
        ASSERT_GE (looping.getPlayPosition(), 0.25);
        ASSERT_LT (looping.getPlayPosition(), 0.5);
    }
}

TEST_F (SamplerOscVoiceTest, ReversePlaysTheSampleMirrored)
{
    // Reverse on a sample gives exactly what forward play of the reversed file gives, at a
    // rate that lands between frames, looping with a crossfade and without.
    constexpr int length = 2000;
    auto value = [] (int i) {
        return (float) (0.3 * std::sin (twoPi * i / 37.0) + 0.2 * std::sin (twoPi * i / 11.3));
    };
    const auto forward = makeSample ("Forward", length, value);
    const auto reversed = makeSample ("Reversed", length, [&] (int i) { return value (length - 1 - i); });

    for (const auto loop : {false, true})
    {
        SamplerValues values;
        values.loop = loop;
        values.loopStart = 0.3f;
        values.crossfade = 0.5f;
        values.hiPass = 50.0f;

        SamplerOscVoice mirrored, plain;
        values.reverse = true;
        start (mirrored, forward.get(), values, 74, 48000.0f);
        const auto a = render (mirrored, data, 6000, 512);
        values.reverse = false;
        start (plain, reversed.get(), values, 74, 48000.0f);
        const auto b = render (plain, data, 6000, 512);

        EXPECT_LT (maxDifference (a, b), 1.0e-6f) << (loop ? "loop" : "once");
        EXPECT_GT (peakOf (a), 0.2f);
    }
}

TEST_F (SamplerOscVoiceTest, AReverseReadAtTheVeryEndStaysInsideTheSample)
{
    // With the start or the loop point at 1, the position rests on the sample's end; mirrored,
    // that is frame -1. Every read must land on the sample: a constant sample then plays as it
    // does from its start.
    const auto constant = makeSample ("Constant", 1000, [] (int) { return 0.5f; });

    SamplerValues reference;
    reference.loop = true;
    SamplerOscVoice plain;
    start (plain, constant.get(), reference, 69, 48000.0f);
    const auto expected = render (plain, data, 2048, 256);
    ASSERT_GT (peakOf (expected), 0.3f);

    struct Case
    {
        float start, end, loopStart;
    };
    const Case cases[] = {{1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 1.0f}, {0.9999f, 1.0f, 1.0f}};
    for (const auto& c : cases)
    {
        SamplerValues values = reference;
        values.reverse = true;
        values.start = c.start;
        values.end = c.end;
        values.loopStart = c.loopStart;
        SamplerOscVoice engine;
        start (engine, constant.get(), values, 69, 48000.0f);
        const auto out = render (engine, data, 2048, 256);
        EXPECT_LT (maxDifference (out, expected), 1.0e-6f) << c.start << " / " << c.loopStart;
    }

    // Without the loop a start at the end ends the note at its first sample.
    SamplerValues once;
    once.reverse = true;
    once.start = 1.0f;
    SamplerOscVoice engine;
    start (engine, constant.get(), once, 69, 48000.0f);
    EXPECT_EQ (peakOf (render (engine, data, 512, 256)), 0.0f);
}

TEST_F (SamplerOscVoiceTest, StartPointsAndRandomStarts)
{
    const auto tone = makeSample ("Tone", 4000, [] (int i) { return (float) std::sin (twoPi * i / 40.0); });
    SamplerValues values;
    values.start = 0.2f;
    values.end = 0.8f;

    SamplerOscVoice engine;
    start (engine, tone.get(), values, 69, 48000.0f);
    EXPECT_EQ (engine.getPlayPosition(), (double) 0.2f);

    // A start point at the end point ends the note at once.
    values.end = 0.2f;
    start (engine, tone.get(), values, 69, 48000.0f);
    EXPECT_EQ (peakOf (render (engine, data, 512, 512)), 0.0f);

    // Free-running notes start anywhere between the start point and the end (loop off) or the
    // loop point (loop on: 0.2 + 0.6 x 0.5 = 0.5).
    values.retrigger = false;
    values.end = 0.8f;
    values.loopStart = 0.5f;
    for (const auto& [loop, upper] : {std::pair{false, 0.8}, std::pair{true, 0.5}})
    {
        values.loop = loop;
        double lowest = 1.0, highest = 0.0;
        for (int note = 0; note < 300; ++note)
        {
            start (engine, tone.get(), values, 69, 48000.0f);
            lowest = juce::jmin (lowest, engine.getPlayPosition());
            highest = juce::jmax (highest, engine.getPlayPosition());
        }
        EXPECT_GE (lowest, 0.2);
        EXPECT_LT (lowest, 0.25);
        EXPECT_LT (highest, upper);
        EXPECT_GT (highest, upper - 0.05);
    }
}

TEST_F (SamplerOscVoiceTest, CrossfadeBlendsTheEndIntoTheLoop)
{
    // A rising ramp jumps by half its height at each loop without a crossfade; with one, the end
    // of the loop blends into the material before the loop point and the jump disappears.
    const auto ramp = makeSample ("Ramp", 2000, [] (int i) { return (float) i / 2000.0f; });
    auto largestStep = [&] (float crossfade) {
        SamplerValues values;
        values.loop = true;
        values.loopStart = 0.5f;
        values.crossfade = crossfade;
        SamplerOscVoice engine;
        start (engine, ramp.get(), values, 69, 44100.0f);
        const auto out = render (engine, data, 8000, 512);
        float step = 0.0f;
        for (int i = 2100; i < 8000; ++i)
            step = juce::jmax (step, std::abs (out.getSample (0, i) - out.getSample (0, i - 1)));
        return step;
    };
    EXPECT_GT (largestStep (0.0f), 0.3f);
    EXPECT_LT (largestStep (1.0f), 0.01f);
}

TEST_F (SamplerOscVoiceTest, HiPassCutsAtItsCutoffAtEveryRate)
{
    // A 1 kHz tone through the second-order Butterworth high-pass at 1 kHz keeps 1/sqrt 2.
    const auto tone = makeSample (
        "Tone", 44100, [] (int i) { return (float) (0.5 * std::sin (twoPi * 1000.0 * i / 44100.0)); });
    const auto centre = 0.5 * std::sqrt (0.5);

    struct Case
    {
        float cutoff;
        double gain;
    };
    const Case cases[] = {{1000.0f, std::sqrt (0.5)}, {0.0f, 1.0}, {30000.0f, 0.0}};

    // One engine moving to another rate with the same cutoff: the coefficients must follow the rate.
    SamplerOscVoice engine;
    for (const auto& c : cases)
        for (const auto rate : {44100.0f, 96000.0f, 48000.0f})
        {
            SamplerValues values;
            values.hiPass = c.cutoff;
            start (engine, tone.get(), values, 69, rate);
            const auto out = render (engine, data, 16384, 512);
            EXPECT_NEAR (amplitudeAt (out.getReadPointer (0, 8192), 8192, 1000.0, rate), centre * c.gain,
                         0.005)
                << c.cutoff << " Hz at " << rate;
        }
}

TEST_F (SamplerOscVoiceTest, PanGainAndTheMonoSample)
{
    const auto tone =
        makeSample ("Tone", 4000, [] (int i) { return (float) (0.5 * std::sin (twoPi * i / 40.0)); });
    struct Case
    {
        float pan, gain;
    };
    for (const auto& c : {Case{0.5f, 1.0f}, Case{0.0f, 0.5f}, Case{1.0f, 2.0f}, Case{1.4f, 1.0f}})
    {
        SamplerValues values;
        values.pan = c.pan;
        values.gain = c.gain;
        SamplerOscVoice engine;
        start (engine, tone.get(), values, 69, 44100.0f);
        const auto out = render (engine, data, 3900, 512);
        const auto angle = juce::MathConstants<float>::halfPi * juce::jlimit (0.0f, 1.0f, c.pan);
        EXPECT_NEAR (out.getMagnitude (0, 2048, 1852), 0.5f * c.gain * std::cos (angle), 3.0e-3f) << c.pan;
        EXPECT_NEAR (out.getMagnitude (1, 2048, 1852), 0.5f * c.gain * std::sin (angle), 3.0e-3f) << c.pan;
    }

    // A gain of 0 over the block makes no sound, but the note moves on.
    SamplerValues silent;
    silent.gain = 0.0f;
    SamplerOscVoice engine;
    start (engine, tone.get(), silent, 69, 44100.0f);
    EXPECT_EQ (peakOf (render (engine, data, 1000, 500)), 0.0f);
    EXPECT_NEAR (engine.getPlayPosition(), 1000.0 / 4000.0, 1.0e-6);
}

TEST_F (SamplerOscVoiceTest, RenderingDoesNotDependOnTheBlockSize)
{
    const auto tone =
        makeSample ("Tone", 3000, [] (int i) { return (float) (0.5 * std::sin (twoPi * i / 23.7)); });
    SamplerValues values;
    values.loop = true;
    values.reverse = true;
    values.loopStart = 0.4f;
    values.crossfade = 0.3f;
    values.hiPass = 200.0f;
    values.velocitySensitivity = 0.6f;

    auto run = [&] (int blockSize, int splitAt) {
        SamplerOscVoice engine;
        start (engine, tone.get(), values, NoteStart (72, 0.7f).glidingFrom (65, 2500), 48000.0f);
        return render (engine, data, 9000, blockSize, splitAt, [&engine] (int pos) {
            if (pos == 4096)
                engine.retriggerVelocity (0.1f);
        });
    };
    const auto reference = run (512, 0);
    EXPECT_LT (maxDifference (reference, run (32, 0)), 1.0e-6f);
    EXPECT_LT (maxDifference (reference, run (512, 100)), 1.0e-6f);
    EXPECT_GT (peakOf (reference), 0.1f);
}

TEST_F (SamplerOscVoiceTest, ADeliveredSampleIsTakenAtTheNextBlock)
{
    const auto first = makeSample ("First", 4000, [] (int i) { return (float) std::sin (twoPi * i / 40.0); });
    const auto second =
        makeSample ("Second", 8000, [] (int i) { return (float) std::sin (twoPi * i / 80.0); });
    SamplerOscVoice engine;
    start (engine, first.get(), {}, 69, 44100.0f);
    render (engine, data, 1000, 500);

    engine.deliverSample (second.get());
    EXPECT_EQ (engine.getSample(), first);
    EXPECT_TRUE (engine.beginBlock());
    EXPECT_EQ (engine.getSample(), second);
    EXPECT_NEAR (engine.getPlayPosition(), 0.25, 1.0e-6); // the position carries over

    engine.deliverSample (nullptr);
    EXPECT_FALSE (engine.beginBlock());
    engine.deliverSample (first.get());
    engine.setSample (second); // a note start's sample wins over a waiting delivery
    EXPECT_TRUE (engine.beginBlock());
    EXPECT_EQ (engine.getSample(), second);
}

TEST_F (SamplerOscVoiceTest, ASampleArrivingDuringANoteStartsItAtItsStartPoint)
{
    const auto tone = makeSample ("Tone", 4000, [] (int i) { return (float) std::sin (twoPi * i / 40.0); });
    SamplerValues values;
    values.end = 0.5f;
    SamplerOscVoice engine;
    start (engine, tone.get(), values, 81, 44100.0f);
    render (engine, data, 4000, 500); // the first note ends
    ASSERT_TRUE (engine.hasEnded());
    engine.setSample (nullptr);

    values.start = 0.25f;
    fill (data, values, 512);
    engine.startNote (69, data, false, 69, 0, 1.0f, 0.0f);
    engine.deliverSample (tone.get());
    render (engine, data, 400, 400);
    EXPECT_FALSE (engine.hasEnded());
    EXPECT_NEAR (engine.getPlayPosition(), 0.25 + 400.0 / 4000.0, 1.0e-6); // root note: own speed
}

TEST_F (SamplerOscVoiceTest, TheAudioThreadsWorkAllocatesNothing)
{
    const auto tone = makeSample ("Tone", 3000, [] (int i) { return (float) std::sin (twoPi * i / 30.0); });
    const auto other = makeSample ("Other", 2000, [] (int i) { return (float) std::sin (twoPi * i / 20.0); });
    SamplerValues values;
    values.loop = true;
    values.reverse = true;
    values.crossfade = 0.4f;
    values.loopStart = 0.3f;
    values.hiPass = 100.0f;
    SamplerOscVoice engine;
    start (engine, tone.get(), values, 60, 48000.0f);
    render (engine, data, 1024, 512);
    engine.deliverSample (other.get());

    // A cutoff that moves within the block takes the per-sample filter path.
    for (int i = 0; i < 512; ++i)
        data.hiPassBuffer.setSample (0, i, 100.0f + (float) i);

    juce::AudioBuffer<float> oscBuffer (2, 512);
    AllocationCounter::reset();
    {
        const AllocationCounter::Scope counting;
        audioThreadWork (engine, data, tone.get(), 44100.0f, oscBuffer); // a new rate as well
    }
    EXPECT_EQ (AllocationCounter::count(), 0);
}
