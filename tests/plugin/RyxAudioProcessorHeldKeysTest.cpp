// A key held sounds while it is held, through the whole block as a host drives it: mono legato play
// with a key released inside the fade that starts the next note, keys struck at one sample, and
// poly legato beside a released note's tail. Each case is read from the synthesiser's state (the
// voice on the newest key, not released, its amplitude envelope neither in release nor finished)
// and from the sound.
#include "AdditiveCycle.h"
#include "ContentAudioFile.h"
#include "FactoryChordPresets.h"
#include "FactorySoundBank.h"
#include "SoundDesigner.h"
#include "chords/CMDProcessor.h"
#include "synth/RyxOscFiles.h"
#include "tests/plugin/ProcessorTestSupport.h"

// The tests of this file and their helpers, apart from other files' in a batch.
namespace HeldKeyTests
{
using namespace SynthTest;

namespace
{
constexpr int sustainPedal = 64;
/** Quieter than this over a stretch of a held key, it is silent (a held key sounds near 0.05). */
constexpr float silentRms = 0.01f;
constexpr const char* defaultSound = "A Beautiful Dread Lead";
constexpr const char* initSound = "- INIT -";

juce::MidiMessage on (int note, int channel = 1)
{
    return juce::MidiMessage::noteOn (channel, note, 0.8f);
}

juce::MidiMessage off (int note, int channel = 1)
{
    return juce::MidiMessage::noteOff (channel, note);
}

struct Timed
{
    double seconds;
    juce::MidiMessage message;
};

/** A DAW's track on the processor: messages at their times, rendered in the host's blocks. */
class Track
{
public:
    Track (double rate, int block) : h (rate, block) {}

    /** The sound: the test sine with a 0.3 s release, "- INIT -" (a saw, every parameter at its
        default), or the default sound as the factory designs it (on tables of our own). */
    void useSound (const juce::String& name)
    {
        if (name == initSound)
        {
            for (auto* parameter : {static_cast<PluginParameter*> (h.oscillator (0).oscGain),
                                    static_cast<PluginParameter*> (h.oscillator (0).retrig)})
                parameter->setValue (parameter->getDefaultValue());
            ASSERT_NO_FATAL_FAILURE (writeTables());
            SoundDesigner (p).table (0, juce::String ("Analog/") + RyxOscFiles::defaultWavetableName);
            ASSERT_NO_FATAL_FAILURE (waitForSaw());
            return;
        }
        if (name == defaultSound)
        {
            ASSERT_NO_FATAL_FAILURE (writeTables());
            for (const auto& sound : FactorySoundBank::all())
                if (name == sound.name)
                {
                    SoundDesigner designer (p);
                    sound.design (designer);
                    ASSERT_TRUE (designer.isValid()) << designer.getProblems().joinIntoString ("; ");
                }
            ASSERT_NO_FATAL_FAILURE (waitForSaw());
            return;
        }
        h.loadWavetable (0, "Sine.wav", AdditiveCycle::sine());
        setPlain (p.envelopeParameters[RyxAudioProcessor::ampEnvelope].release, 0.3f);
    }

    void loadChords (const juce::String& name)
    {
        juce::Array<FactoryFile> written;
        ASSERT_TRUE (FactoryChordPresets::write (written));
        ASSERT_TRUE (p.cmd->loadPresetFile (p.cmd->presetsFolder.getChildFile ("Factory/" + name + ".xml")));
        setSwitch (p.cmdActive, true);
    }

    /** Messages to send at their times, ahead of what was rendered. */
    void schedule (const std::vector<Timed>& messages)
    {
        for (const auto& m : messages)
            queued.push_back ({sampleAt (m.seconds), m.message});
    }

    /** Renders on to `seconds`, with the messages scheduled before then. */
    juce::AudioBuffer<float> playUntil (double seconds)
    {
        const auto end = sampleAt (seconds);
        std::vector<Event> events;
        for (const auto& e : queued)
            if (e.sample >= position && e.sample < end)
                events.push_back ({e.sample - position, e.message});
        auto audio = h.render (end - position, events);
        position = end;
        return audio;
    }

    /** Why the held key note on channel 1 does not sound, read from the voices; empty when it
        does. */
    juce::String whyNotSounding (int note)
    {
        auto& synth = h.synth();
        for (int i = 0; i < synth.getNumVoices(); ++i)
        {
            const auto& v = *synth.getRyxVoice (i);
            if (!v.isVoiceActive() || v.getKeyNote() != note || v.released)
                continue;
            const auto& amp = v.getModulators().getEnvelope (VoiceModulators::ampEnv);
            if (!amp.isRunning() || amp.isReleased())
                return "its voice is not released, and its envelope is " +
                       juce::String (amp.isRunning() ? "in release" : "finished");
            return {};
        }
        return "no voice sounds it";
    }

    /** The note the mono voice sounds or glides to; -1 for none. */
    int monoHeading()
    {
        for (int i = 0; i < h.synth().getNumVoices(); ++i)
            if (const auto& v = h.voice (i); v.isVoiceActive())
                return v.released ? -1 : v.getHeadingNote();
        return -1;
    }

    Harness h;
    RyxAudioProcessor& p = *h.processor;

private:
    int sampleAt (double seconds) const { return (int) std::lround (seconds * h.sampleRate); }

    static void writeTables()
    {
        const auto folder = RyxOscFiles::getFactoryWavesFolder()
                                .getChildFile (RyxOscFiles::factoryFolderName)
                                .getChildFile (RyxOscFiles::mainOscFolderName)
                                .getChildFile ("Analog");
        const std::pair<const char*, AdditiveCycle::Spectrum> tables[] = {
            {RyxOscFiles::defaultWavetableName, AdditiveCycle::saw()},
            {"Square.wav", AdditiveCycle::square()}};
        for (const auto& [name, spectrum] : tables)
        {
            juce::AudioBuffer<float> cycle (1, OscTest::frameLength);
            AdditiveCycle::render (cycle.getWritePointer (0), OscTest::frameLength, OscTest::frameLength / 2,
                                   spectrum);
            ASSERT_TRUE (ContentAudioFile::write (folder.getChildFile (name), cycle, 44100.0));
        }
    }

    void waitForSaw()
    {
        ASSERT_TRUE (waitFor ([this] {
            const auto table = h.synth().wavetableOscData[0].getMainTable();
            return table != nullptr && table->getPath().endsWith (RyxOscFiles::defaultWavetableName);
        }));
    }

    int position = 0;
    std::vector<Event> queued;
};
} // namespace

TEST (HeldKeys, InMonoLegatoAKeyReleasedInsideTheFadeOfTheNextNoteLeavesTheHeldKeysSounding)
{
    // Key 58 held 0.5-0.83 s; 4 ms after its release the voice, released, waits 5 ms to retrigger
    // when a note-off of the newest key comes: the keys still held sound, on the newest, to 3 s.
    struct Case
    {
        const char* what;
        float portamento; // normalised: 0.3 is 55 ms
        std::vector<Timed> before, chord;
        int newest; // -1: the newest key the synthesiser holds (chord memory sends the notes)
        const char* chords = nullptr;
    };
    const std::vector<Timed> released{{0.5, on (58)}, {0.83, off (58)}};
    const std::vector<Timed> pedalled{{0.4, juce::MidiMessage::controllerEvent (1, sustainPedal, 127)},
                                      {0.5, on (58)},
                                      {0.6, off (58)},
                                      {0.832, juce::MidiMessage::controllerEvent (1, sustainPedal, 0)}};
    const std::vector<Timed> struckAgain{
        {0.834, on (64)}, {0.834, on (59)}, {0.834, off (59)}, {0.834, on (59)}};
    const Case cases[] = {
        {"a key struck again at one sample", 0.0f, released, struckAgain, 59},
        {"a key struck again at one sample, portamento 0.3", 0.3f, released, struckAgain, 59},
        {"a grace note", 0.0f, released, {{0.834, on (64)}, {0.834, on (59)}, {0.835, off (59)}}, 64},
        {"the first key ended by the pedal", 0.0f, pedalled, struckAgain, 59},
        {"chord memory",
         0.0f,
         {{0.5, on (48)}, {0.83, off (48)}},
         {{0.834, on (52)}, {0.834, on (55)}, {0.834, off (55)}, {0.834, on (55)}},
         -1,
         "C Major Sevenths"},
    };
    for (const auto& c : cases)
        for (const auto& sound : {juce::String ("sine"), juce::String (defaultSound)})
        {
            const auto what = juce::String (c.what) + " on " + sound;
            Track track (48000.0, 512);
            ASSERT_NO_FATAL_FAILURE (track.useSound (sound));
            setSwitch (track.p.mono, true);
            setSwitch (track.p.legato, true);
            track.p.portamento->setValue (c.portamento);
            if (c.chords != nullptr)
            {
                ASSERT_NO_FATAL_FAILURE (track.loadChords (c.chords));
            }

            track.schedule (c.before);
            track.schedule (c.chord);
            track.playUntil (0.9);
            const auto& held = track.p.synth.heldNotes;
            ASSERT_FALSE (held.isEmpty()) << what;
            const auto newest = c.newest >= 0 ? c.newest : held.newest().note;
            EXPECT_EQ (track.monoHeading(), newest) << what;

            track.playUntil (1.5);
            const auto audio = track.playUntil (3.0);
            EXPECT_GT (rms (audio, 0, audio.getNumSamples()), silentRms) << what;
            EXPECT_EQ (track.whyNotSounding (newest), "") << what;
            EXPECT_EQ (track.monoHeading(), newest) << what;
        }
}

TEST (HeldKeys, InMonoLegatoKeysStruckAtOneSamplePlayTheNewest)
{
    // Keys at one sample (a chord, a DAW's notes on one tick) reach the voice before its first
    // block: it starts on the newest key still held, with a glide as a later key's would.
    struct Case
    {
        const char* what;
        std::vector<juce::MidiMessage> keys;
        int newest;
        float portamento = 0.0f; // normalised: 0.3 is 55 ms
        int block = 512;
        bool soundedBefore = false;
    };
    const Case cases[] = {
        {"60 and 64", {on (60), on (64)}, 64},
        {"60 and 64, portamento 0.3", {on (60), on (64)}, 64, 0.3f},
        {"60 and 64 in blocks of 1", {on (60), on (64)}, 64, 0.0f, 1},
        {"60 and 64 on a voice that sounded before", {on (60), on (64)}, 64, 0.0f, 512, true},
        {"60, 64 and 67", {on (60), on (64), on (67)}, 67},
        {"60, 64, 64 up and 67", {on (60), on (64), off (64), on (67)}, 67},
        {"60, 64 and 64 up", {on (60), on (64), off (64)}, 60},
    };
    for (const auto& c : cases)
    {
        Track track (48000.0, c.block);
        ASSERT_NO_FATAL_FAILURE (track.useSound ("sine"));
        setSwitch (track.p.mono, true);
        setSwitch (track.p.legato, true);
        track.p.portamento->setValue (c.portamento);
        const double start = c.soundedBefore ? 1.0 : 0.1;
        if (c.soundedBefore)
            track.schedule ({{0.1, on (50)}, {0.3, off (50)}});
        std::vector<Timed> chord;
        for (const auto& key : c.keys)
            chord.push_back ({start, key});
        track.schedule (chord);

        track.playUntil (start + 0.01);
        EXPECT_EQ (track.monoHeading(), c.newest) << c.what;
        track.playUntil (start + 0.2);
        const auto audio = track.playUntil (start + (c.block == 1 ? 0.3 : 1.0));
        EXPECT_EQ (track.monoHeading(), c.newest) << c.what;
        EXPECT_NEAR (OscTest::zeroCrossingFrequency (OscTest::mono (audio), 48000.0),
                     OscNoteControl::frequencyOfNote (c.newest, 1.0f), 1.0)
            << c.what;
    }
}

TEST (HeldKeys, InPolyLegatoAKeyStruckBesideAReleasedTailSounds)
{
    // The new voice takes over a held key's envelope, never a released tail's: with no other key
    // held it starts with its own attack.
    struct Case
    {
        const char* what;
        const char* sound;
        double rate;
        int block;
        /** When 64 goes up: its release still sounds at 0.95 s ("- INIT -" releases in 20 ms). */
        double released = 0.9;
    };
    const Case cases[] = {
        {"48 kHz", "sine", 48000.0, 512},
        {"44.1 kHz in blocks of 32", "sine", 44100.0, 32},
        {"96 kHz in blocks of 4096", "sine", 96000.0, 4096},
        {"the default sound", defaultSound, 48000.0, 512},
        {"- INIT -", initSound, 48000.0, 512, 0.945},
    };
    for (const auto& c : cases)
    {
        Track track (c.rate, c.block);
        ASSERT_NO_FATAL_FAILURE (track.useSound (c.sound));
        setSwitch (track.p.legato, true);

        // 67 struck while 60 is held and 64's release still sounds; 60 goes, 67 stays.
        track.schedule (
            {{0.2, on (60)}, {0.6, on (64)}, {c.released, off (64)}, {0.95, on (67)}, {1.3, off (60)}});
        track.playUntil (1.0);
        EXPECT_EQ (track.whyNotSounding (67), "") << c.what;
        track.playUntil (1.5);
        auto audio = track.playUntil (2.0);
        EXPECT_GT (rms (audio, 0, audio.getNumSamples()), silentRms) << c.what;
        EXPECT_EQ (track.whyNotSounding (67), "") << c.what;

        // A key struck while 67 is held takes 67's envelope and sounds too.
        track.schedule ({{2.0, on (72)}});
        track.playUntil (2.5);
        audio = track.playUntil (3.0);
        EXPECT_GT (rms (audio, 0, audio.getNumSamples()), silentRms) << c.what;
        EXPECT_EQ (track.whyNotSounding (72), "") << c.what;
    }
}

TEST (HeldKeys, InPolyLegatoAKeyStruckAgainAloneBesideAReleasedTailSounds)
{
    // 69 struck and released; 67 struck as it goes, then struck again twice while down: one key,
    // no handover, and it sounds while held.
    for (const auto& sound : {juce::String ("sine"), juce::String (defaultSound)})
    {
        Track track (48000.0, 512);
        ASSERT_NO_FATAL_FAILURE (track.useSound (sound));
        setSwitch (track.p.legato, true);
        track.schedule (
            {{0.55, on (69)}, {0.552, off (69)}, {0.552, on (67)}, {1.153, on (67)}, {1.155, on (67)}});
        track.playUntil (1.5);
        const auto audio = track.playUntil (2.8);
        EXPECT_GT (rms (audio, 0, audio.getNumSamples()), silentRms) << sound;
        EXPECT_EQ (track.whyNotSounding (67), "") << sound;
    }
}

TEST (HeldKeys, InPolyLegatoOnlyASecondKeyDownTakesOver)
{
    // 64 rings on under the pedal; 60 struck, then struck again: still one key down, so the new
    // note starts with its own attack. With 67 down as well, the next strike of 60 takes over.
    Track track (48000.0, 512);
    ASSERT_NO_FATAL_FAILURE (track.useSound ("sine"));
    setSwitch (track.p.legato, true);
    auto handedOver = [&track] (int note) {
        for (int i = 0; i < track.h.synth().getNumVoices(); ++i)
            if (const auto& v = track.h.voice (i); v.isVoiceActive() && !v.released && v.getKeyNote() == note)
                return v.handoverFadeIn;
        return false;
    };

    track.schedule ({{0.1, juce::MidiMessage::controllerEvent (1, sustainPedal, 127)},
                     {0.1, on (64)},
                     {0.3, off (64)},
                     {0.5, on (60)},
                     {0.8, on (60)},
                     {1.2, on (67)},
                     {1.5, on (60)}});
    track.playUntil (0.801);
    EXPECT_FALSE (handedOver (60)) << "struck again alone";
    EXPECT_EQ (track.whyNotSounding (64), "");
    track.playUntil (1.501);
    EXPECT_TRUE (handedOver (60)) << "struck again beside 67";
}

TEST (HeldKeys, InMonoAKeyOnAnotherChannelSoundsOnAfterAnAllNotesOff)
{
    // 57 held on channel 2, 60 on channel 1 sounding; an all-notes-off (or all-sound-off) on
    // channel 1 ends 60, and the voice goes back to 57 as when 60 is released.
    for (const bool legato : {false, true})
        for (const int controller : {123, 120})
        {
            const auto what = juce::String (legato ? "legato, cc" : "cc") + juce::String (controller);
            Track track (48000.0, 512);
            ASSERT_NO_FATAL_FAILURE (track.useSound ("sine"));
            setSwitch (track.p.mono, true);
            setSwitch (track.p.legato, legato);
            track.schedule ({{0.1, on (57, 2)},
                             {0.3, on (60)},
                             {0.6, juce::MidiMessage::controllerEvent (1, controller, 0)}});
            track.playUntil (1.0);
            EXPECT_EQ (track.monoHeading(), 57) << what;
            const auto audio = track.playUntil (1.5);
            EXPECT_GT (rms (audio, 0, audio.getNumSamples()), silentRms) << what;
            EXPECT_EQ (track.whyNotSounding (57), "") << what;

            // 57's release ends it.
            track.schedule ({{1.5, off (57, 2)}});
            track.playUntil (2.5);
            EXPECT_EQ (track.h.numActiveVoices(), 0) << what;
        }
}

TEST (HeldKeys, AKeyStruckAsMonoStartsWhileAStolenNoteFadesSounds)
{
    // One voice: 62 steals 60's voice, whose note fades for 5 ms; mono switched on inside the
    // fade releases both; 67 struck then starts where the fade ends, and sounds while held.
    for (const bool legato : {false, true})
    {
        Track track (48000.0, 64);
        ASSERT_NO_FATAL_FAILURE (track.useSound ("sine"));
        setPlain (track.p.poly, 1.0f);
        setSwitch (track.p.legato, legato);
        track.schedule ({{0.1, on (60)}, {0.3, on (62)}});
        track.playUntil (0.301);
        ASSERT_TRUE (track.h.voice (0).stealFadePending);
        setSwitch (track.p.mono, true);
        track.schedule ({{0.302, on (67)}});
        track.playUntil (0.5);
        EXPECT_EQ (track.monoHeading(), 67) << legato;
        const auto audio = track.playUntil (1.0);
        EXPECT_GT (rms (audio, 0, audio.getNumSamples()), silentRms) << legato;
        EXPECT_EQ (track.whyNotSounding (67), "") << legato;
    }
}
} // namespace HeldKeyTests
