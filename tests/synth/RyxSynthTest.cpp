// Note handling and voice allocation, wheels and table delivery of the synthesiser.
#include "tests/synth/SynthTestSupport.h"

#include <atomic>
#include <map>
#include <thread>

// The tests of this file and their helpers, apart from other files' in a batch.
namespace RyxSynthTests
{

using namespace SynthTest;

namespace
{
constexpr int settled = 8192;

/** Which voice plays which note. */
std::map<int, int> voicesByNote (SynthHarness& h)
{
    std::map<int, int> result;
    for (int i = 0; i < h.synth().getNumVoices(); ++i)
        if (h.voice (i).isVoiceActive())
            result[h.voice (i).getCurrentlyPlayingNote()] = i;
    return result;
}

/** Notes each started in its own block, so every note-on time differs. */
void playInTurn (SynthHarness& h, std::initializer_list<int> notes)
{
    for (const auto note : notes)
        h.render (h.blockSize, {noteOn (0, note)});
}

void useLongRelease (SynthHarness& h)
{
    setPlain (h.envelope (SynthParameters::ampEnvelope).release, 10.0f);
}

double frequencyOver (const juce::AudioBuffer<float>& out, int from, int length)
{
    const auto sum = OscTest::mono (out);
    return OscTest::zeroCrossingFrequency ({sum.begin() + from, sum.begin() + from + length}, 48000.0);
}
} // namespace

TEST (RyxSynthTest, AFreshSynthesiserWaitsForItsFirstBlock)
{
    TempDataRoots roots;
    SynthFixture fixture;
    auto& synth = fixture.synth;
    EXPECT_EQ (synth.getNumVoices(), RyxSynth::maxVoices);
    EXPECT_EQ (synth.voiceLimit, 32);
    EXPECT_EQ (synth.lastNote, -1);
    EXPECT_TRUE (synth.heldNotes.isEmpty());
    for (int n = 0; n < RyxSynth::numOscillators; ++n)
    {
        EXPECT_TRUE (synth.mainOscsFiles[(size_t) n].isEmpty());
        EXPECT_TRUE (synth.samplerOscsFiles[(size_t) n].isEmpty());
        EXPECT_EQ (synth.wavetableOscData[(size_t) n].getMainTable(), nullptr);
    }
    for (const auto& block : synth.filterBlocks)
        EXPECT_EQ (block.type, -1);

    // Before prepare() nothing renders, and nothing breaks.
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
    fixture.processBlock (buffer, midi);
    EXPECT_EQ (buffer.getMagnitude (0, 256), 0.0f);
}

TEST (RyxSynthTest, VoiceLimitAndStealingOrder)
{
    struct Case
    {
        const char* what;
        int limit;
        std::initializer_list<int> held;
        int releasedNote; // 0: none
        int newNote;
        int stolenNote; // the note whose voice the new note takes
    };
    const Case cases[] = {
        {"the oldest unprotected voice; lowest and highest note are kept", 4, {60, 64, 67, 72}, 0, 76, 64},
        {"a released voice before a held one", 4, {60, 64, 67, 72}, 67, 76, 67},
        {"the same note, even the lowest", 4, {60, 64, 67, 72}, 0, 60, 60},
        {"with only protected voices, the oldest", 2, {72, 60}, 0, 64, 72},
    };

    for (const auto& c : cases)
    {
        SynthHarness h;
        h.loadWavetable (0, "Sine.wav", AdditiveCycle::sine());
        useLongRelease (h);
        setPlain (h.parameters().poly, (float) c.limit);
        playInTurn (h, c.held);
        if (c.releasedNote != 0)
            h.render (h.blockSize, {noteOff (0, c.releasedNote)});

        const auto before = voicesByNote (h);
        h.render (h.blockSize, {noteOn (0, c.newNote)});
        const auto after = voicesByNote (h);

        EXPECT_EQ (after.at (c.newNote), before.at (c.stolenNote)) << c.what;
        EXPECT_EQ (h.numActiveVoices(), c.limit) << c.what;
        for (const auto& [note, index] : after)
            EXPECT_LT (index, c.limit) << c.what << ": voices past the limit stay idle";
    }
}

TEST (RyxSynthTest, ANoteStruckAgainFadesOutWithNoteOptimAndReleasesWithout)
{
    for (const bool optimise : {true, false})
    {
        SynthHarness h;
        h.loadWavetable (0, "Sine.wav", AdditiveCycle::sine());
        useLongRelease (h);
        auto& settings = h.fixture->settings;
        settings.setValue ("noteOptim", optimise);
        h.synth().changeListenerCallback (&settings);
        ASSERT_EQ (h.synth().noteOptim.load(), optimise);

        h.render (h.blockSize, {noteOn (0, 60)});
        h.render (h.blockSize, {noteOn (0, 60)});

        // The second strike plays on voice 1; voice 0 has faded out (5 ms) or is releasing.
        EXPECT_EQ (h.voice (1).getCurrentlyPlayingNote(), 60);
        EXPECT_EQ (h.synth().getNewestStartedVoice(), &h.voice (1));
        EXPECT_EQ (h.voice (0).isVoiceActive(), !optimise) << (optimise ? "noteOptim" : "plain");
        if (!optimise)
        {
            EXPECT_TRUE (h.voice (0).released);
        }
    }
}

TEST (RyxSynthTest, MonoWithoutLegatoRetriggersAndGlidesBackWithTheHeldNotesOwnVelocity)
{
    SynthHarness h;
    h.loadWavetable (0, "Sine.wav", AdditiveCycle::sine());
    setSwitch (h.parameters().mono, true);
    setPlain (h.parameters().portamento, 100.0f); // 4800 samples at 48 kHz
    // Full velocity response: the level tells which velocity a note plays with.
    setPlain (h.envelope (SynthParameters::ampEnvelope).velocity, 100.0f);

    constexpr int second = settled, back = settled + 12000, fade = 240, glide = 4800;
    const auto out =
        h.render (back + 12000, {noteOn (0, 57, 1.0f), noteOn (second, 69, 0.25f), noteOff (back, 69, 0.0f)});

    EXPECT_EQ (h.numActiveVoices(), 1);
    EXPECT_NEAR (frequencyOver (out, 2400, 4800), 220.0, 0.1); // the first key does not glide
    // The second key fades the voice out, then re-triggers it gliding linearly in pitch ratio:
    // halfway through the glide 330 Hz, then 440 Hz.
    EXPECT_NEAR (frequencyOver (out, second + fade + glide / 2 - 480, 960), 330.0, 2.0);
    EXPECT_NEAR (frequencyOver (out, second + fade + glide + 240, 4800), 440.0, 0.1);
    // Releasing it returns to the held key, re-triggered and gliding back.
    EXPECT_NEAR (frequencyOver (out, back + fade + glide + 240, 4800), 220.0, 0.1);

    // Levels follow each key's own note-on velocity (a release velocity of 0 would silence it).
    const auto firstLevel = rms (out, 2400, 4800);
    const auto secondLevel = rms (out, second + fade + glide, 2400);
    const auto returnedLevel = rms (out, back + fade + glide + 240, 4800);
    EXPECT_NEAR (secondLevel / firstLevel, 0.25f, 0.02f);
    EXPECT_NEAR (returnedLevel / firstLevel, 1.0f, 0.02f);
}

TEST (RyxSynthTest, MonoWithLegatoGlidesWithoutRetriggeringUntilTheVoiceIsReleased)
{
    SynthHarness h;
    h.loadWavetable (0, "Sine.wav", AdditiveCycle::sine());
    setSwitch (h.parameters().mono, true);
    setSwitch (h.parameters().legato, true);
    setPlain (h.parameters().portamento, 100.0f);
    useLongRelease (h);

    constexpr int second = settled, glide = 4800;
    const auto out = h.render (second + 2 * glide, {noteOn (0, 57), noteOn (second, 69)});
    auto& v = h.voice (0);
    EXPECT_FALSE (v.monoFadePending);
    // No fade and no new attack: the level runs on through the change of note.
    EXPECT_NEAR (rms (out, second, 960) / rms (out, second - 960, 960), 1.0f, 0.02f);
    EXPECT_NEAR (frequencyOver (out, second + glide / 2 - 480, 960), 330.0, 2.0);
    EXPECT_NEAR (frequencyOver (out, second + glide + 240, 4000), 440.0, 0.1);

    // Releasing a key that is not the newest changes nothing.
    const auto unchanged = h.render (4800, {noteOff (0, 57)});
    EXPECT_NEAR (frequencyOver (unchanged, 0, 4800), 440.0, 0.1);
    EXPECT_FALSE (v.released);

    // Once every key is up the voice releases; a key in its tail re-triggers it (a fade first),
    // and with "slide" off it does not glide.
    h.render (h.blockSize, {noteOff (0, 69)});
    EXPECT_TRUE (v.released);
    const auto tail = h.render (9600, {noteOn (0, 62)});
    EXPECT_FALSE (v.released);
    EXPECT_NEAR (frequencyOver (tail, 480, 4800), 293.665, 0.1);
}

TEST (RyxSynthTest, PolyLegatoHandsTheEnvelopesOverToTheNewVoice)
{
    // A slow attack: the second key's voice continues the first voice's envelope from where it
    // stands instead of starting its own attack from 0.
    SynthHarness h;
    h.loadWavetable (0, "Sine.wav", AdditiveCycle::sine());
    setSwitch (h.parameters().legato, true);
    setPlain (h.envelope (SynthParameters::ampEnvelope).attack, 1.0f);

    constexpr int second = 24000; // halfway up the attack
    h.render (second, {noteOn (0, 57)});
    const auto heldLevel = h.voice (0).getModulators().getEnvelope (VoiceModulators::ampEnv).getLevel();
    h.render (h.blockSize, {noteOn (0, 69)});

    auto& newVoice = h.voice (1);
    EXPECT_EQ (newVoice.getCurrentlyPlayingNote(), 69);
    EXPECT_GT (heldLevel, 0.4f);
    EXPECT_GT (newVoice.getModulators().getEnvelope (VoiceModulators::ampEnv).getLevel(), heldLevel);
    EXPECT_FALSE (newVoice.handoverFadeIn); // 240 samples of fade-in, done within the block
}

TEST (RyxSynthTest, PitchWheelAndModWheel)
{
    SynthHarness h;
    h.loadWavetable (0, "Sine.wav", AdditiveCycle::sine());
    setPlain (h.parameters().bendRange, 12.0f);
    auto& synth = h.synth();

    // A bend arriving inside a block changes the bend of the next blocks only, over 1024 samples.
    juce::AudioBuffer<float> bends (1, 4 * h.blockSize);
    for (int b = 0; b < 4; ++b)
    {
        h.render (h.blockSize, b == 0 ? std::vector<Event>{{100, juce::MidiMessage::pitchWheel (1, 16383)}}
                                      : std::vector<Event>{});
        bends.copyFrom (0, b * h.blockSize, synth.pitchBendBuffer, 0, 0, h.blockSize);
    }
    EXPECT_EQ (bends.getSample (0, h.blockSize - 1), 1.0f);
    EXPECT_GT (bends.getSample (0, h.blockSize + 1023), 1.99f);
    EXPECT_LT (bends.getSample (0, h.blockSize + 1023), 2.0f);
    EXPECT_NEAR (bends.getSample (0, h.blockSize + 1024), 2.0f, 1.0e-5f);
    EXPECT_EQ (synth.pitchWheelPosition.load(), 1.0f);
    EXPECT_EQ (synth.pitchBendSource.ramp.target, 1.0f);
    EXPECT_EQ (synth.pitchBendSource.ramp.rampLength, RyxSynth::wheelSourceRampLength);

    // A note bent a full octave up sounds an octave up.
    const auto out = h.render (settled, {noteOn (0, 57)});
    EXPECT_NEAR (frequencyOver (out, 2400, 4800), 440.0, 0.1);

    h.render (h.blockSize, {{0, juce::MidiMessage::controllerEvent (1, 1, 127)}});
    EXPECT_EQ (synth.modWheelPosition.load(), 1.0f);
    EXPECT_EQ (synth.modWheelSource.ramp.target, 1.0f);
    h.render (h.blockSize, {{0, juce::MidiMessage::controllerEvent (1, 2, 0)}});
    EXPECT_EQ (synth.modWheelSource.ramp.target, 1.0f);
}

TEST (RyxSynthTest, AHeldNoteFollowsAnEnvelopeKnobMovedOnAnotherThreadFromTheNextBlock)
{
    // A host's own controls move parameters on its user-interface thread while notes sound.
    SynthHarness h;
    h.loadWavetable (0, "Sine.wav", AdditiveCycle::sine());
    auto& amp = h.envelope (SynthParameters::ampEnvelope);
    setPlain (amp.decay, 0.01f);

    const auto held = h.render (settled, {noteOn (0, 60)});
    ASSERT_GT (rms (held, settled - 1024, 1024), 0.3f);

    std::thread host ([&] { setPlain (amp.sustain, 0.0f); });
    host.join();
    const auto after = h.render (settled);
    EXPECT_LT (rms (after, settled - 1024, 1024), 1.0e-3f) << "the held note decays to the new sustain";
    EXPECT_EQ (h.numActiveVoices(), 1);
}
} // namespace RyxSynthTests
