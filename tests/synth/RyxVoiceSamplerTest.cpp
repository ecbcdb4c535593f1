// The sampler oscillators as a voice plays them, through processBlock.
#include "tests/synth/SynthTestSupport.h"

// The tests of this file and their helpers, apart from other files' in a batch.
namespace RyxVoiceSamplerTests
{

using namespace SynthTest;

namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;
constexpr double fileRate = 44100.0;
/** Past the block controls' gain and pan ramps of a fresh instance (2048 and 4096 samples). */
constexpr int settled = 8192;

std::function<float (int)> sineAt (double hz)
{
    return [hz] (int i) { return (float) (0.8 * std::sin (twoPi * hz * i / fileRate)); };
}

/** Sampler 4 alone at 0 dB, starting exactly at its start point. */
void useSampler (SynthHarness& h)
{
    setPlain (h.sampler (0).oscGain, 0.0f);
    setSwitch (h.sampler (0).retrig, true);
    h.render (settled); // the gain and pan ramps settle
}

double frequencyOf (const juce::AudioBuffer<float>& out, int from, int length, double rate)
{
    const auto sum = OscTest::mono (out);
    return OscTest::zeroCrossingFrequency ({sum.begin() + from, sum.begin() + from + length}, rate);
}
} // namespace

TEST (RyxVoiceSamplerTest, PlaybackRateFollowsTheRootNoteTheNoteAndTheHostRate)
{
    struct Case
    {
        const char* name; // the root note is read from the name
        double toneHz;
        int note;
        double hostRate;
        double expectedHz;
    };
    const Case cases[] = {
        {"Tone_A3.wav", 440.0, 69, 48000.0, 440.0},
        {"Tone_A3.wav", 440.0, 81, 48000.0, 880.0},
        {"Tone_A3.wav", 440.0, 57, 96000.0, 220.0},
        {"Tone_C3.wav", 440.0, 60, 48000.0, 440.0},
        {"Tone_C3.wav", 440.0, 72, 44100.0, 880.0},
        {"Tone.wav", 440.0, 60, 48000.0, 440.0}, // no note in the name: root C3
    };
    for (const auto& c : cases)
    {
        SynthHarness h (c.hostRate);
        h.loadSample (0, c.name, (int) fileRate, sineAt (c.toneHz));
        useSampler (h);
        const auto out = h.render ((int) (0.4 * c.hostRate), {noteOn (0, c.note)});
        EXPECT_NEAR (frequencyOf (out, 0, out.getNumSamples(), c.hostRate), c.expectedHz,
                     c.expectedHz * 1.0e-4)
            << c.name << ", note " << c.note << ", rate " << c.hostRate;
    }
}

TEST (RyxVoiceSamplerTest, StartEndReverseAndLoop)
{
    // First half 440 Hz, second half 880 Hz, half a second each; played at its root.
    const auto half = (int) (fileRate / 2);
    auto twoTones = [half] (int i) { return sineAt (i < half ? 440.0 : 880.0) (i); };

    struct Case
    {
        float start, end;
        bool reverse, loop;
        double expectedHz; // over the first 0.3 s
        bool silentAfterHalf; // silent from 0.55 s on
    };
    const Case cases[] = {
        {0.0f, 100.0f, false, true, 440.0, false},
        {50.0f, 100.0f, false, true, 880.0, false},
        {0.0f, 100.0f, true, true, 880.0, false}, // mirrored: the end comes first
        {50.0f, 100.0f, true, true, 440.0, false},
        {0.0f, 50.0f, false, false, 440.0, true}, // ends at its end point without the loop
        {50.0f, 100.0f, false, false, 880.0, true},
    };

    for (const auto& c : cases)
    {
        SynthHarness h;
        h.loadSample (0, "Two_C3.wav", (int) fileRate, twoTones);
        useSampler (h);
        auto& s = h.sampler (0);
        setPlain (s.start, c.start);
        setPlain (s.end, c.end);
        setSwitch (s.reverse, c.reverse);
        setSwitch (s.loop, c.loop);
        h.render (h.blockSize); // the play points ramp in

        const auto out = h.render (48000, {noteOn (0, 60)});
        const auto trace = juce::String (c.start) + " .. " + juce::String (c.end) +
                           (c.reverse ? " reverse" : "") + (c.loop ? " loop" : "");
        EXPECT_NEAR (frequencyOf (out, 480, 14400, 48000.0), c.expectedHz, 1.0) << trace;
        const auto lateLevel = out.getMagnitude (26400, 48000 - 26400);
        if (c.silentAfterHalf)
            EXPECT_EQ (lateLevel, 0.0f) << trace;
        else
            EXPECT_GT (lateLevel, 0.3f) << trace;
    }
}

TEST (RyxVoiceSamplerTest, AReverseReadFromTheVeryEndStaysInsideTheSample)
{
    // Start and loop point at the end, mirrored: every read must land on the sample, so a
    // constant sample plays as it does forwards from its start.
    auto run = [] (bool atTheEnd) {
        SynthHarness h;
        h.loadSample (0, "Constant.wav", 1000, [] (int) { return 0.5f; });
        useSampler (h);
        if (atTheEnd)
        {
            auto& s = h.sampler (0);
            setSwitch (s.reverse, true);
            setPlain (s.start, 100.0f);
            setPlain (s.loopStart, 100.0f);
            h.render (h.blockSize);
        }
        return h.render (4096, {noteOn (0, 60)});
    };

    const auto forwards = run (false);
    const auto fromTheEnd = run (true);
    ASSERT_GT (forwards.getMagnitude (0, 64), 0.2f);
    EXPECT_LT (OscTest::maxDifference (forwards, fromTheEnd), 1.0e-6f);
}
} // namespace RyxVoiceSamplerTests
