#include "tests/synth/SynthTestSupport.h"

// The tests of this file and their helpers, apart from other files' in a batch.
namespace RyxVoiceTests
{

using namespace SynthTest;

namespace
{
double noteHz (int note)
{
    return 440.0 * std::pow (2.0, (note - 69) / 12.0);
}

/** Past the block controls' gain and pan ramps of a fresh instance (2048 and 4096 samples). */
constexpr int settled = 8192;
} // namespace

TEST (RyxVoiceTest, KeyTrackingGivesEqualTemperamentOrOneFixedPitch)
{
    struct Case
    {
        float keyTrackPercent;
        int note;
        double rate;
        double expectedHz;
    };
    const Case cases[] = {
        {100.0f, 69, 48000.0, 440.0},   {100.0f, 60, 48000.0, 261.6256},       {100.0f, 81, 44100.0, 880.0},
        {0.0f, 69, 48000.0, 261.62558}, // key tracking off: every note plays middle C
        {0.0f, 40, 96000.0, 261.62558}, {50.0f, 84, 48000.0, 2.0 * 261.62558}, // half tracking: two octaves
        // up sound one up
    };

    for (const auto& c : cases)
    {
        SynthHarness h (c.rate);
        h.loadWavetable (0, "Sine.wav", AdditiveCycle::sine());
        setPlain (h.oscillator (0).keyTrack, c.keyTrackPercent);
        const auto out = h.render ((int) c.rate, {noteOn (0, c.note)});
        EXPECT_NEAR (OscTest::zeroCrossingFrequency (OscTest::mono (out), c.rate), c.expectedHz,
                     c.expectedHz * 2.0e-5)
            << "key track " << c.keyTrackPercent << ", note " << c.note << ", rate " << c.rate;
    }
}

TEST (RyxVoiceTest, UnisonCopiesKeepTheirDetuneAndPanThroughTheVoice)
{
    // Each copy of a sine is its own line: the frequency carries its detune, the left and right
    // levels its pan. Copy order: +c2, -c2, +c4, -c4, +c6, -c6, +c8, -c8, centre.
    constexpr int note = 93;
    constexpr int length = 1 << 16;
    const float cents[] = {18.333f, -18.333f, 31.667f, -31.667f, 45.0f, -45.0f, 58.333f, -58.333f, 0.0f};

    SynthHarness h;
    h.loadWavetable (0, "Sine.wav", AdditiveCycle::sine());
    setPlain (h.oscillator (0).detune, 100.0f);
    for (int count = 2; count <= WavetableOscVoice::maxUnison; ++count)
    {
        setPlain (h.oscillator (0).numVoices, (float) count);
        const auto out = h.render (settled + length, {noteOn (0, note)});
        h.render (h.blockSize, {noteOff (0, note)});
        h.render (h.blockSize * 8); // the release ends

        for (int u = 0; u < count; ++u)
        {
            const auto frequency = noteHz (note) * std::pow (2.0, cents[u] / 1200.0);
            const auto centred = count % 2 == 1 && count != 9 && u == count - 1;
            const auto pan = centred ? 0.5f : WavetableOscVoice::defaultUnisonPans[(size_t) u];
            const auto level = 0.9 / std::sqrt ((double) count);
            const auto angle = juce::MathConstants<double>::halfPi * pan;
            EXPECT_NEAR (
                OscTest::amplitudeAt (out.getReadPointer (0, settled), length, frequency, h.sampleRate),
                level * std::cos (angle), 0.01)
                << count << " copies, copy " << u + 1 << " left";
            EXPECT_NEAR (
                OscTest::amplitudeAt (out.getReadPointer (1, settled), length, frequency, h.sampleRate),
                level * std::sin (angle), 0.01)
                << count << " copies, copy " << u + 1 << " right";
        }
    }
}

TEST (RyxVoiceTest, HighNotesPlayNothingAbove22kHzWithoutFm)
{
    // At 96 kHz everything up to 48 kHz is visible without aliasing.
    constexpr int order = 15;
    SynthHarness h (96000.0);
    h.loadWavetable (0, "Saw.wav", AdditiveCycle::saw());
    setPlain (h.oscillator (0).numVoices, 3.0f);
    for (const int note : {84, 100, 108, 116, 124})
    {
        const auto out = h.render (settled + (1 << order), {noteOn (0, note)});
        h.render (h.blockSize * 16, {noteOff (0, note)});

        const auto power = OscTest::powerSpectrum (monoFrom (out, settled).data(), order);
        double total = 0.0, above = 0.0;
        for (size_t b = 0; b < power.size(); ++b)
        {
            total += power[b];
            if ((double) b * h.sampleRate / (1 << order) > 22100.0)
                above += power[b];
        }
        EXPECT_GT (total, 0.0) << "note " << note;
        EXPECT_LT (above / total, 1.0e-6) << "note " << note;
    }
}

TEST (RyxVoiceTest, AHeldChordStaysFiniteAndDoesNotDependOnTheBlockSize)
{
    // Ten seconds of a chord through unison, sub, filter 1 with its envelope and drive, and a
    // release: blocks of 32 and of 512 give the same signal, so nothing happens at block edges.
    auto run = [] (int block) {
        SynthHarness h;
        h.loadWavetable (0, "Saw.wav", AdditiveCycle::saw());
        h.loadWavetable (1, "Square.wav", AdditiveCycle::square());
        auto& osc1 = h.oscillator (0);
        setPlain (osc1.numVoices, 5.0f);
        setPlain (osc1.sub, 40.0f);
        auto& osc2 = h.oscillator (1);
        setPlain (osc2.numVoices, 1.0f);
        setPlain (osc2.oscGain, -6.0f);
        setSwitch (osc2.retrig, true);
        auto& filter = h.parameters().filters[0];
        setPlain (filter.type, 1.0f);
        setPlain (filter.freq, 2000.0f);
        setPlain (filter.res, 4.0f);
        setPlain (filter.env, 60.0f);
        setPlain (filter.drive, 30.0f);
        auto& filterEnv = h.envelope (SynthParameters::filterEnvelope);
        setPlain (filterEnv.decay, 1.5f);
        setPlain (filterEnv.sustain, 20.0f);
        setPlain (h.envelope (SynthParameters::ampEnvelope).release, 0.5f);

        const int length = 10 * 48000;
        return h.render (length,
                         {noteOn (0, 48), noteOn (0, 55), noteOn (0, 60), noteOn (0, 64),
                          noteOff (length - 48000, 48), noteOff (length - 48000, 55),
                          noteOff (length - 48000, 60), noteOff (length - 48000, 64)},
                         block);
    };

    const auto big = run (512);
    const auto small = run (32);
    EXPECT_LT (OscTest::maxDifference (big, small), 1.0e-5f);

    float peak = 0.0f, steepest = 0.0f, steepestAtEdge = 0.0f;
    for (int ch = 0; ch < 2; ++ch)
    {
        const auto* x = big.getReadPointer (ch);
        for (int i = 1; i < big.getNumSamples(); ++i)
        {
            ASSERT_TRUE (std::isfinite (x[i])) << "sample " << i;
            peak = juce::jmax (peak, std::abs (x[i]));
            const auto step = std::abs (x[i] - x[i - 1]);
            steepest = juce::jmax (steepest, step);
            if (i % 512 == 0)
                steepestAtEdge = juce::jmax (steepestAtEdge, step);
        }
    }
    EXPECT_GT (peak, 0.1f);
    EXPECT_LT (peak, 8.0f);
    EXPECT_LE (steepestAtEdge, steepest);
    EXPECT_EQ (big.getMagnitude (big.getNumSamples() - 4800, 4800), 0.0f); // the release has ended
}

TEST (RyxVoiceTest, AStolenNoteFadesOutAndTheNewOneStartsWhereTheFadeEnds)
{
    // One voice: the second note steals it, 100 samples into a block. The old note falls along a
    // straight ramp to 0 over 5 ms (240 samples at 48 kHz) and the new note starts at that very
    // sample, at its own pitch.
    constexpr int steal = settled + 100;
    constexpr int fade = 240;
    auto run = [=] (bool withSteal) {
        SynthHarness h;
        h.loadWavetable (0, "Sine.wav", AdditiveCycle::sine());
        setPlain (h.parameters().poly, 1.0f);
        std::vector<Event> events{noteOn (0, 57)};
        if (withSteal)
            events.push_back (noteOn (steal, 69));
        auto out = h.render (steal + 12000, events);
        if (withSteal)
        {
            EXPECT_EQ (h.voice (0).fadeLength, fade);
            EXPECT_FALSE (h.voice (0).stealFadePending);
            EXPECT_EQ (h.voice (0).getCurrentlyPlayingNote(), 69);
            EXPECT_EQ (h.numActiveVoices(), 1);
        }
        return out;
    };

    const auto alone = run (false);
    const auto stolen = run (true);
    for (int ch = 0; ch < 2; ++ch)
    {
        for (int i = 0; i < steal; ++i)
            ASSERT_EQ (stolen.getSample (ch, i), alone.getSample (ch, i)) << "before the steal, sample " << i;
        for (int k = 0; k < fade; ++k)
            EXPECT_NEAR (stolen.getSample (ch, steal + k),
                         alone.getSample (ch, steal + k) * (1.0f - (float) k / fade), 1.0e-5f)
                << "fade sample " << k;
    }
    // The new note's attack begins from silence where the fade ends.
    EXPECT_LT (std::abs (stolen.getSample (0, steal + fade)), 1.0e-3f);
    EXPECT_NEAR (OscTest::zeroCrossingFrequency (monoFrom (stolen, steal + 2400), 48000.0), 440.0, 0.05);
}

TEST (RyxVoiceTest, FilterBypassVolumeAllAndRoutingReachTheMix)
{
    SynthHarness h;
    h.loadWavetable (0, "Sine.wav", AdditiveCycle::sine());
    auto& osc = h.oscillator (0);
    // Filter 1 a steep low-pass far below the note; the oscillator routed to it alone.
    auto& filter = h.parameters().filters[0];
    setPlain (filter.type, 1.0f);
    setPlain (filter.freq, 20.0f);
    setPlain (osc.filter, 0.0f);

    auto level = [&h] {
        const auto out = h.render (settled + 4800, {noteOn (0, 93)});
        h.render (h.blockSize * 8, {noteOff (0, 93)});
        return rms (out, settled, 4800);
    };

    const auto filtered = level();
    setSwitch (osc.filterBypass, true);
    const auto bypassed = level();
    EXPECT_LT (filtered, 0.05f * bypassed);
    EXPECT_NEAR (bypassed, 0.9f / std::sqrt (2.0f) * std::sqrt (0.5f), 0.01f); // centre pan: -3 dB a side

    // Routed wholly to slot 2 (no filter there) the sine passes in serial and in parallel routing.
    setSwitch (osc.filterBypass, false);
    setPlain (osc.filter, 100.0f);
    EXPECT_NEAR (level(), bypassed, 1.0e-3f);
    setSwitch (h.parameters().filtersParallel, true);
    EXPECT_NEAR (level(), bypassed, 1.0e-3f);

    // "Volume All" at -1 silences the voice.
    h.synth().modMatrixTree->setConnection (0, "Velocity", "Volume All", -1.0f);
    EXPECT_LT (level(), 1.0e-4f);
}

TEST (RyxVoiceTest, VoicesRenderedTogetherEachFilterWithTheirOwnModulation)
{
    // The synthesiser renders sounding voices side by side, their sources first and their filters
    // after. A filter control modulated per voice (here by velocity) must still be each voice's
    // own: the notes played together sound as the sum of each played alone.
    const char* destinations[] = {"Filter 1 Freq", "Filter 1 Res", "Filter 1 Drive"};
    const int notes[] = {45, 52, 57, 64, 69};
    const float velocities[] = {1.0f, 0.1f, 0.7f, 0.35f, 0.9f};

    for (const auto* destination : destinations)
    {
        auto render = [&] (int first, int count) {
            SynthHarness h;
            h.loadWavetable (0, "Sine.wav", AdditiveCycle::sine());
            auto& filter = h.parameters().filters[0];
            setPlain (filter.type, 1.0f);
            setPlain (filter.freq, 150.0f);
            setPlain (filter.res, 50.0f);
            setPlain (h.oscillator (0).filter, 0.0f);
            h.synth().modMatrixTree->setConnection (0, "Velocity", destination, 1.0f);
            std::vector<Event> events;
            for (int i = first; i < first + count; ++i)
                events.push_back (noteOn (0, notes[i], velocities[i]));
            return h.render (4096, events);
        };

        for (int count = 2; count <= 5; ++count)
        {
            const auto together = render (0, count);
            auto alone = render (0, 1);
            for (int i = 1; i < count; ++i)
            {
                const auto one = render (i, 1);
                for (int ch = 0; ch < 2; ++ch)
                    alone.addFrom (ch, 0, one, ch, 0, one.getNumSamples());
            }
            float worst = 0.0f;
            for (int ch = 0; ch < 2; ++ch)
                for (int s = 0; s < together.getNumSamples(); ++s)
                    worst = std::max (worst, std::abs (together.getSample (ch, s) - alone.getSample (ch, s)));
            EXPECT_LT (worst, 1.0e-5f) << destination << ", " << count << " notes";
            EXPECT_GT (alone.getMagnitude (0, alone.getNumSamples()), 0.01f) << destination;
        }
    }
}
} // namespace RyxVoiceTests
