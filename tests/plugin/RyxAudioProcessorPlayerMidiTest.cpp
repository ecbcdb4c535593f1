// What a player's keyboard and a DAW's MIDI track send, through the whole block as a host drives
// it: the pedals, reset-all-controllers, all-notes-off, the wheels across either bypass, held keys
// in mono play, through chord memory and its strum on one channel or several, and the
// arpeggiator switched while the pedal moves.
#include "AdditiveCycle.h"
#include "ContentAudioFile.h"
#include "FactoryArpPresets.h"
#include "FactoryChordPresets.h"
#include "FactorySoundBank.h"
#include "SoundDesigner.h"
#include "arp/ArpSequencer.h"
#include "chords/CMDProcessor.h"
#include "core/RyxMidiLearn.h"
#include "synth/RyxOscFiles.h"
#include "tests/plugin/ProcessorTestSupport.h"

#include <functional>

// The tests of this file and their helpers, apart from other files' in a batch.
namespace PlayerMidiTests
{
using namespace SynthTest;

namespace
{
constexpr int sustainPedal = 64, sostenutoPedal = 66, modWheelController = 1, resetAllControllers = 121;
constexpr int centredWheel = 8192, wheelUp = 16383;
/** Louder than this, a block still sounds. */
constexpr float audible = 1.0e-3f;

juce::MidiMessage on (int note, int channel = 1)
{
    return juce::MidiMessage::noteOn (channel, note, 1.0f);
}

juce::MidiMessage off (int note, int channel = 1)
{
    return juce::MidiMessage::noteOff (channel, note);
}

juce::MidiMessage cc (int number, int value, int channel = 1)
{
    return juce::MidiMessage::controllerEvent (channel, number, value);
}

juce::MidiMessage wheel (int value, int channel = 1)
{
    return juce::MidiMessage::pitchWheel (channel, value);
}

/** A player at the processor: each call plays its messages at the first sample and renders on
    for the time given, in the prepared block size. */
class Player
{
public:
    explicit Player (int blockSize = 512) : h (48000.0, blockSize)
    {
        h.loadWavetable (0, "Sine.wav", AdditiveCycle::sine());
        setPlain (p.envelopeParameters[RyxAudioProcessor::ampEnvelope].release, 0.02f);
    }

    int samples (double seconds) const { return juce::jmax (1, (int) std::lround (seconds * h.sampleRate)); }

    juce::AudioBuffer<float> play (const std::vector<juce::MidiMessage>& messages, double seconds)
    {
        return h.render (samples (seconds), atStart (messages));
    }

    /** One block with the host's bypass, or our own "bypass" switch, on. */
    void bypassed (const std::vector<juce::MidiMessage>& messages, bool byHost)
    {
        if (byHost)
        {
            h.renderBypassedByHost (atStart (messages));
            return;
        }
        setSwitch (p.bypass, true);
        play (messages, (double) h.blockSize / h.sampleRate);
        setSwitch (p.bypass, false);
    }

    /** Peak of the last `seconds` of a render. */
    static float peakOfLast (const juce::AudioBuffer<float>& b, int length)
    {
        return b.getMagnitude (b.getNumSamples() - length, length);
    }

    float peakAfter (double seconds, double tail = 0.5)
    {
        return peakOfLast (play ({}, seconds), samples (tail));
    }

    double frequencyOver (double seconds)
    {
        return OscTest::zeroCrossingFrequency (OscTest::mono (play ({}, seconds)), h.sampleRate);
    }

    /** A factory sound, designed on this processor as the content generator designs it: the
        arpeggiator patterns it loads are written first, and its table is our own pulse. */
    void loadFactorySound (const juce::String& name)
    {
        juce::Array<FactoryFile> written;
        ASSERT_TRUE (FactoryArpPresets::write (written));
        const auto table = RyxOscFiles::getFactoryWavesFolder()
                               .getChildFile (RyxOscFiles::factoryFolderName)
                               .getChildFile (RyxOscFiles::mainOscFolderName)
                               .getChildFile ("Analog/Pulse 25.wav");
        juce::AudioBuffer<float> cycle (1, OscTest::frameLength);
        AdditiveCycle::render (cycle.getWritePointer (0), OscTest::frameLength, OscTest::frameLength,
                               AdditiveCycle::pulse (0.25));
        ASSERT_TRUE (ContentAudioFile::write (table, cycle, 44100.0));

        for (const auto& sound : FactorySoundBank::all())
            if (name == sound.name)
            {
                SoundDesigner designer (p);
                sound.design (designer);
                ASSERT_TRUE (designer.isValid()) << designer.getProblems().joinIntoString ("; ");
                ASSERT_TRUE (waitFor ([&] {
                    const auto loaded = p.synth.wavetableOscData[0].getMainTable();
                    return loaded != nullptr && loaded->getPath() == table.getFullPathName();
                }));
                return;
            }
        FAIL() << "no factory sound " << name;
    }

    /** "Arp Sparkle" on its own clock, so its steps need no transport. */
    void loadArpSparkleOnItsOwnClock()
    {
        ASSERT_NO_FATAL_FAILURE (loadFactorySound ("Arp Sparkle"));
        setSwitch (p.arp->hostSyncParameter, false);
    }

    /** Through "Arp Sparkle"'s arpeggiator, or in mono play on the init sound. */
    void arpeggiateOrPlayMono (bool arpeggiator)
    {
        if (arpeggiator)
            ASSERT_NO_FATAL_FAILURE (loadArpSparkleOnItsOwnClock());
        else
            setSwitch (p.mono, true);
    }

    /** A factory chord preset, loaded into chord memory, which is switched on. */
    void loadFactoryChords (const juce::String& name)
    {
        juce::Array<FactoryFile> written;
        ASSERT_TRUE (FactoryChordPresets::write (written));
        ASSERT_TRUE (p.cmd->loadPresetFile (p.cmd->presetsFolder.getChildFile ("Factory/" + name + ".xml")));
        setSwitch (p.cmdActive, true);
        play ({}, 0.02); // the load's and the switch's all-notes-off
    }

    Harness h;
    RyxAudioProcessor& p = *h.processor;
};
} // namespace

TEST (PlayerMidi, TheArpeggiatorsPedalNeverOutlivesThePedal)
{
    // "Arp Sparkle" on its own clock. The pedal moves while the arpeggiator is off, switched by
    // its switch or by a learned controller; then a key is tapped.
    struct Case
    {
        const char* what;
        bool byController;
        bool pedalDownBeforeTheSwitch; // else pressed while off, and lifted after the tap
    };
    const Case cases[] = {
        {"pedal lifted while off (switch)", false, true},
        {"pedal lifted while off (learned controller)", true, true},
        {"pedal pressed while off", false, false},
    };
    constexpr int switchController = 20;
    for (const auto& c : cases)
    {
        Player player;
        auto& p = player.p;
        ASSERT_NO_FATAL_FAILURE (player.loadArpSparkleOnItsOwnClock());
        ASSERT_TRUE (p.arpOnOff->isOn()) << c.what;
        p.getMidiLearn().addMapping ("ArpOnOff", switchController);
        const auto switchArp = [&] (bool onNow) {
            if (c.byController)
                player.play ({cc (switchController, onNow ? 127 : 0)}, 0.05);
            else
            {
                setSwitch (p.arpOnOff, onNow);
                player.play ({}, 0.05);
            }
        };
        player.play ({}, 0.05);

        if (c.pedalDownBeforeTheSwitch)
        {
            player.play ({cc (sustainPedal, 127)}, 0.05);
            switchArp (false);
            player.play ({cc (sustainPedal, 0)}, 0.05);
            switchArp (true);
        }
        else
        {
            switchArp (false);
            player.play ({cc (sustainPedal, 127)}, 0.05);
            switchArp (true);
        }

        EXPECT_GT (player.play ({on (60)}, 0.1).getMagnitude (0, player.samples (0.1)), 0.05f) << c.what;
        const auto afterTheTap = player.play ({off (60)}, 2.0);
        if (!c.pedalDownBeforeTheSwitch)
        {
            // The pedal is really down: the key stays held until it goes up.
            EXPECT_GT (Player::peakOfLast (afterTheTap, player.samples (0.5)), 0.05f) << c.what;
            player.play ({cc (sustainPedal, 0)}, 0.05);
        }
        EXPECT_LT (player.peakAfter (6.0), audible) << c.what;
    }
}

TEST (PlayerMidi, StrummedNotesEndWithTheirKeyWhateverChannelTheWheelIsOn)
{
    // "Major Seventh" on one key with the strum on; the wheel sweeps up and down, strumming each
    // note twice, on a channel other than the key's; then the key goes up.
    for (const bool byParameter : {false, true})
    {
        const auto* what =
            byParameter ? "\"Mod Wheel\" on channel 1, the key on 2" : "wheel on 2, the key on 1";
        Player player;
        auto& p = player.p;
        ASSERT_NO_FATAL_FAILURE (player.loadFactoryChords ("Major Seventh"));
        setSwitch (p.cmd->strumOnParam, true);
        const int keyChannel = byParameter ? 2 : 1;
        player.play ({on (60, keyChannel)}, 0.02);

        float loudest = 0.0f;
        for (int step = 0; step <= 16; ++step)
        {
            const int value = juce::jmin (127, (step <= 8 ? step : 16 - step) * 16);
            std::vector<juce::MidiMessage> sweep;
            if (byParameter)
                setPlain (p.modWheel, (float) value);
            else
                sweep.push_back (cc (modWheelController, value, 2));
            loudest = juce::jmax (loudest, player.play (sweep, 0.05).getMagnitude (0, player.samples (0.05)));
        }
        EXPECT_GT (loudest, 0.05f) << what;

        player.play ({off (60, keyChannel)}, 0.02);
        EXPECT_LT (player.peakAfter (1.0), audible) << what;
        EXPECT_EQ (player.h.numActiveVoices(), 0) << what;
    }
}

TEST (PlayerMidi, EitherBypassFollowsTheWheels)
{
    // A note held with a wheel moved; the wheel goes back inside the bypass.
    for (const bool byHost : {false, true})
    {
        const auto* what = byHost ? "the host's bypass" : "\"bypass\"";
        Player player;
        auto& p = player.p;
        auto& synth = p.synth;
        setPlain (p.bendRange, 24.0f);
        player.play ({on (57), wheel (wheelUp), cc (modWheelController, 127)}, 0.2);
        ASSERT_NEAR (player.frequencyOver (0.1), 880.0, 2.0) << what;
        ASSERT_EQ (synth.modWheelPosition.load(), 1.0f) << what;

        player.bypassed ({wheel (centredWheel), cc (modWheelController, 0)}, byHost);
        player.bypassed ({}, byHost);

        player.play ({}, 0.1);
        EXPECT_NEAR (player.frequencyOver (0.1), 220.0, 1.0) << what;
        EXPECT_EQ (synth.modWheelPosition.load(), 0.0f) << what;
        EXPECT_EQ (synth.modWheelSource.ramp.target, 0.0f) << what;
    }
}

TEST (PlayerMidi, LiftingTheSostenutoPedalEndsOnlyWhatNothingHolds)
{
    struct Case
    {
        const char* what;
        std::vector<std::vector<juce::MidiMessage>> moments;
        bool soundsAfter;
    };
    // clang-format off
    const Case cases[] = {
        {"key still down", {{on (60)}, {cc (sostenutoPedal, 127)}, {cc (sostenutoPedal, 0)}}, true},
        {"key released under the pedal", {{on (60)}, {cc (sostenutoPedal, 127)}, {off (60)}, {cc (sostenutoPedal, 0)}}, false},
        {"sustain pedal still down",
         {{on (60)}, {cc (sostenutoPedal, 127), cc (sustainPedal, 127)}, {off (60)}, {cc (sostenutoPedal, 0)}},
         true},
        {"sustain lifted after it",
         {{on (60)}, {cc (sostenutoPedal, 127), cc (sustainPedal, 127)}, {off (60)}, {cc (sostenutoPedal, 0)},
          {cc (sustainPedal, 0)}},
         false},
        {"key pressed after the pedal, released", {{cc (sostenutoPedal, 127)}, {on (60)}, {off (60)}}, false},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        Player player;
        for (const auto& moment : c.moments)
            player.play (moment, 0.05);
        EXPECT_EQ (player.peakAfter (0.5, 0.1) > 0.05f, c.soundsAfter) << c.what;
        EXPECT_EQ (player.h.numActiveVoices() > 0, c.soundsAfter) << c.what;
    }
}

TEST (PlayerMidi, AHeldKeyKeepsItsNoteThroughChordMemory)
{
    // "C Major Sevenths": key 48 plays 60 64 67 71; key 64 has no chord and plays itself.
    struct Case
    {
        const char* what;
        std::vector<juce::MidiMessage> first, second;
        int voicesAfterTheRelease; // once the chord or the key is released
    };
    const Case cases[] = {
        {"chord pressed and released over a held key", {on (64)}, {on (48), off (48)}, 1},
        {"key pressed and released over a held chord", {on (48)}, {on (64), off (64)}, 4},
    };
    for (const auto& c : cases)
    {
        Player player;
        ASSERT_NO_FATAL_FAILURE (player.loadFactoryChords ("C Major Sevenths"));
        player.play (c.first, 0.1);
        player.play ({c.second[0]}, 0.1);
        player.play ({c.second[1]}, 0.3);
        EXPECT_EQ (player.h.numActiveVoices(), c.voicesAfterTheRelease) << c.what;
        EXPECT_GT (player.peakAfter (0.2, 0.1), 0.05f) << c.what;

        player.play ({c.first[0].getNoteNumber() == 64 ? off (64) : off (48)}, 0.02);
        EXPECT_LT (player.peakAfter (0.5), audible) << c.what;
    }
}

TEST (PlayerMidi, ResetAllControllersPutsTheWheelsAndPedalsOfItsChannelAtRest)
{
    Player player;
    auto& p = player.p;
    auto& synth = p.synth;
    setPlain (p.bendRange, 24.0f);
    const auto outGain = p.outGain->getValue();

    // A key held bent up with the mod wheel up, a second released under the sustain pedal.
    player.play ({on (57), wheel (wheelUp), cc (modWheelController, 127), cc (sustainPedal, 127), on (69)},
                 0.1);
    player.play ({off (69)}, 0.1);
    ASSERT_EQ (player.h.numActiveVoices(), 2);

    // Another channel's reset leaves channel 1 alone.
    player.play ({cc (resetAllControllers, 0, 2)}, 0.1);
    EXPECT_EQ (player.h.numActiveVoices(), 2);
    EXPECT_EQ (synth.pitchBendRatio.target, 4.0f);
    EXPECT_EQ (synth.modWheelPosition.load(), 1.0f);

    // Its own: the released key ends, the held one sounds unbent, the mod wheel is down.
    player.play ({cc (resetAllControllers, 0)}, 0.2);
    EXPECT_EQ (player.h.numActiveVoices(), 1);
    EXPECT_NEAR (player.frequencyOver (0.1), 220.0, 1.0);
    EXPECT_EQ (synth.modWheelPosition.load(), 0.0f);
    EXPECT_EQ (p.outGain->getValue(), outGain); // knobs stay where they are
    player.play ({off (57)}, 0.02);
    EXPECT_LT (player.peakAfter (0.5), audible) << "the pedal is up";
}

TEST (PlayerMidi, TheArpeggiatorTakesResetAllControllersAsAPedalRelease)
{
    // On or off when it arrives, the arpeggiator's pedal is up after it.
    for (const bool whileOff : {false, true})
    {
        const auto* what = whileOff ? "while off" : "while on";
        Player player;
        auto& p = player.p;
        ASSERT_NO_FATAL_FAILURE (player.loadArpSparkleOnItsOwnClock());
        player.play ({cc (sustainPedal, 127)}, 0.05);
        if (whileOff)
        {
            setSwitch (p.arpOnOff, false);
            player.play ({cc (resetAllControllers, 0)}, 0.05);
            setSwitch (p.arpOnOff, true);
            player.play ({on (60)}, 0.1);
            player.play ({off (60)}, 0.05);
        }
        else
        {
            player.play ({on (60)}, 0.1);
            const auto parked = player.play ({off (60)}, 0.5);
            EXPECT_GT (Player::peakOfLast (parked, player.samples (0.2)), 0.05f) << "the pedal holds the key";
            player.play ({cc (resetAllControllers, 0)}, 0.05);
        }
        EXPECT_LT (player.peakAfter (6.0), audible) << what;
    }
}

TEST (PlayerMidi, InMonoLiftingAPedalLeavesTheKeyStillDownSounding)
{
    // "Mono": C pressed, a pedal down, C released, then a key pressed and held (another, or C
    // again), then the pedal up: the key still down sounds on.
    struct Case
    {
        const char* what;
        int pedal;
        int secondKey;
        bool legatoAndPortamento;
        int blockSize;
    };
    const Case cases[] = {
        {"sustain, another key", sustainPedal, 67, false, 512},
        {"sostenuto, another key", sostenutoPedal, 67, false, 512},
        {"sustain, legato and portamento", sustainPedal, 67, true, 512},
        {"sostenuto, legato and portamento", sostenutoPedal, 67, true, 512},
        {"sustain, the same key again", sustainPedal, 60, false, 512},
        {"sostenuto, the same key again", sostenutoPedal, 60, false, 512},
        {"sustain, 64-sample blocks", sustainPedal, 67, false, 64},
    };
    for (const auto& c : cases)
    {
        Player player (c.blockSize);
        auto& p = player.p;
        setSwitch (p.mono, true);
        if (c.legatoAndPortamento)
        {
            setSwitch (p.legato, true);
            setPlain (p.portamento, 100.0f);
        }
        player.play ({on (60)}, 0.1);
        player.play ({cc (c.pedal, 127)}, 0.05);
        player.play ({off (60)}, 0.05);
        player.play ({on (c.secondKey)}, 0.1);
        player.play ({cc (c.pedal, 0)}, 0.05);
        EXPECT_GT (player.peakAfter (1.3), 0.05f) << c.what;

        player.play ({off (c.secondKey)}, 0.02);
        EXPECT_LT (player.peakAfter (0.5), audible) << c.what;
        EXPECT_EQ (player.h.numActiveVoices(), 0) << c.what;
    }
}

TEST (PlayerMidi, ChordMemoryEndsOnEachChannelWhatItsKeysPlayed)
{
    // Two keys whose notes overlap, each on its own channel (or both on one), held together and
    // released one after the other: the second key's notes sound on, then nothing does.
    struct Case
    {
        const char* what;
        const char* chords;
        juce::MidiMessage first, second;
        bool firstReleasedFirst;
        int voicesOfTheKeptKey;
    };
    // clang-format off
    const Case cases[] = {
        {"two chords sharing notes, channels 1 and 2", "C Major Sevenths", on (48, 1), on (52, 2), true, 4},
        {"the same, released in the other order", "C Major Sevenths", on (48, 1), on (52, 2), false, 4},
        {"a chord and a plain key that is one of its notes", "C Major Sevenths", on (48, 1), on (64, 2), true, 1},
        {"the same, released in the other order", "C Major Sevenths", on (48, 1), on (64, 2), false, 4},
        {"single mode, channels 1 and 2", "Major Seventh", on (60, 1), on (64, 2), true, 4},
        {"single mode, released in the other order", "Major Seventh", on (60, 1), on (64, 2), false, 4},
        {"two chords sharing notes on one channel", "C Major Sevenths", on (48, 1), on (52, 1), true, 4},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        Player player;
        ASSERT_NO_FATAL_FAILURE (player.loadFactoryChords (c.chords));
        player.play ({c.first}, 0.1);
        player.play ({c.second}, 0.1);

        const auto& released = c.firstReleasedFirst ? c.first : c.second;
        const auto& kept = c.firstReleasedFirst ? c.second : c.first;
        player.play ({off (released.getNoteNumber(), released.getChannel())}, 0.1);
        EXPECT_GT (player.peakAfter (0.3, 0.1), 0.05f) << c.what;
        EXPECT_EQ (player.h.numActiveVoices(), c.voicesOfTheKeptKey) << c.what;

        player.play ({off (kept.getNoteNumber(), kept.getChannel())}, 0.02);
        EXPECT_LT (player.peakAfter (1.0), audible) << c.what;
        EXPECT_EQ (player.h.numActiveVoices(), 0) << c.what;
    }
}

TEST (PlayerMidi, AnAllNotesOffLeavesThePedalThePlayerHolds)
{
    // The sustain pedal down on channel 1, then an all-notes-off, from the player or from a
    // stage switched on and off; then a key struck and released: the pedal holds it.
    struct Case
    {
        const char* what;
        std::function<void (Player&)> allNotesOff;
    };
    const auto switchTwice = [] (Player& player, PluginParameter* parameter) {
        setSwitch (parameter, true);
        player.play ({}, 0.05);
        setSwitch (parameter, false);
        player.play ({}, 0.05);
    };
    const Case cases[] = {
        {"123 on channel 2", [] (Player& player) { player.play ({cc (123, 0, 2)}, 0.05); }},
        {"123 on the pedal's channel", [] (Player& player) { player.play ({cc (123, 0, 1)}, 0.05); }},
        {"chord memory switched", [&] (Player& player) { switchTwice (player, player.p.cmdActive); }},
        {"the strum switched", [&] (Player& player) { switchTwice (player, player.p.cmd->strumOnParam); }},
        {"the arpeggiator switched", [&] (Player& player) { switchTwice (player, player.p.arpOnOff); }},
    };
    for (const auto& c : cases)
    {
        Player player;
        player.play ({cc (sustainPedal, 127)}, 0.05);
        c.allNotesOff (player);
        player.play ({on (60)}, 0.1);
        player.play ({off (60)}, 0.05);
        EXPECT_GT (player.peakAfter (0.5, 0.1), 0.05f) << c.what;

        player.play ({cc (sustainPedal, 0)}, 0.02);
        EXPECT_LT (player.peakAfter (0.5), audible) << c.what;
    }
}

TEST (PlayerMidi, TheArpeggiatorSwitchedOffHandsThePedalToTheSynthesiser)
{
    // "Arp Sparkle" on its own clock: the pedal goes down while the arpeggiator plays, then it is
    // switched off and a key is struck and released under the pedal: the pedal holds its voice,
    // as with the arpeggiator off all along, until it goes up.
    for (const bool offAllAlong : {true, false})
    {
        const auto* what = offAllAlong ? "off all along" : "switched off under the pedal";
        Player player;
        auto& p = player.p;
        ASSERT_NO_FATAL_FAILURE (player.loadArpSparkleOnItsOwnClock());
        if (offAllAlong)
            setSwitch (p.arpOnOff, false);
        player.play ({}, 0.05);
        player.play ({cc (sustainPedal, 127)}, 0.05);
        setSwitch (p.arpOnOff, false);
        player.play ({}, 0.05);

        player.play ({on (60)}, 0.1);
        player.play ({off (60)}, 0.5);
        EXPECT_EQ (player.h.numActiveVoices(), 1) << what;

        player.play ({cc (sustainPedal, 0)}, 0.02);
        EXPECT_LT (player.peakAfter (6.0), audible) << what;
        EXPECT_EQ (player.h.numActiveVoices(), 0) << what;
    }
}

TEST (PlayerMidi, EveryStrumOfAHeldKeyEndsWithItsRelease)
{
    // The strum on and a key held; the wheel swept up and down 20 times, 40 strums of its note;
    // then the key released: nothing sounds, in mono, mono legato and poly.
    struct Case
    {
        const char* what;
        bool mono, legato;
    };
    const Case cases[] = {{"mono", true, false}, {"mono legato", true, true}, {"poly", false, false}};
    for (const auto& c : cases)
    {
        Player player;
        auto& p = player.p;
        setSwitch (p.cmd->strumOnParam, true);
        setSwitch (p.mono, c.mono);
        setSwitch (p.legato, c.legato);
        player.play ({}, 0.02);
        player.play ({on (60)}, 0.02);
        float loudest = 0.0f;
        for (int sweep = 0; sweep < 20; ++sweep)
            for (const int value : {127, 0})
                loudest = juce::jmax (loudest, player.play ({cc (modWheelController, value)}, 0.02)
                                                   .getMagnitude (0, player.samples (0.02)));
        EXPECT_GT (loudest, 0.05f) << c.what;

        player.play ({off (60)}, 0.02);
        EXPECT_LT (player.peakAfter (1.0), audible) << c.what;
        EXPECT_EQ (player.h.numActiveVoices(), 0) << c.what;
    }
}

TEST (PlayerMidi, TheStrumPlaysANoteWhileAKeyOfItIsDownOnAnyChannel)
{
    // The strum on, key 60 held on channels 1 and 2; released on channel 1, the wheel still
    // strums it; released on channel 2 as well, nothing sounds.
    Player player;
    auto& p = player.p;
    setSwitch (p.cmd->strumOnParam, true);
    player.play ({}, 0.02);
    player.play ({on (60, 1), on (60, 2)}, 0.02);
    const auto sweep = [&] {
        float loudest = 0.0f;
        for (const int value : {127, 0, 127, 0})
            loudest = juce::jmax (
                loudest,
                player.play ({cc (modWheelController, value)}, 0.05).getMagnitude (0, player.samples (0.05)));
        return loudest;
    };
    EXPECT_GT (sweep(), 0.05f);

    player.play ({off (60, 1)}, 0.5);
    EXPECT_GT (sweep(), 0.05f) << "channel 2's key is still down";

    player.play ({off (60, 2)}, 0.02);
    EXPECT_LT (player.peakAfter (1.0), audible);
    EXPECT_EQ (player.h.numActiveVoices(), 0);
}

TEST (PlayerMidi, AKeyHeldBeforeChordMemoryWasOnEndsWithItsRelease)
{
    // Key 45 held on channel 2 before "A Minor Progression" (where 45 plays a chord) is switched
    // on; then 60, which has no chord, goes down on the same channel; 45 is released, then 60:
    // nothing sounds after, in mono play and through the arpeggiator.
    for (const bool arpeggiator : {false, true})
    {
        const auto* what = arpeggiator ? "\"Arp Sparkle\"" : "mono";
        Player player;
        auto& p = player.p;
        ASSERT_NO_FATAL_FAILURE (player.arpeggiateOrPlayMono (arpeggiator));
        ASSERT_NO_FATAL_FAILURE (player.loadFactoryChords ("A Minor Progression"));
        setSwitch (p.cmdActive, false);
        player.play ({}, 0.05);
        player.play ({on (45, 2)}, 0.1);
        setSwitch (p.cmdActive, true);
        player.play ({on (60, 2)}, 0.1);
        player.play ({off (45, 2)}, 0.1);
        player.play ({off (60, 2)}, 0.02);
        EXPECT_LT (player.peakAfter (6.0), audible) << what;
        EXPECT_EQ (player.h.numActiveVoices(), 0) << what;
    }
}

TEST (PlayerMidi, InMonoTheSostenutoKeepsTheKeyItCaughtAcrossAnotherChannelsKey)
{
    // "Mono": 60 held on channel 1 when its sostenuto goes down; 62 played and released on
    // channel 2 takes the voice away and back; 60 released: the pedal still holds it.
    Player player;
    setSwitch (player.p.mono, true);
    player.play ({on (60, 1)}, 0.05);
    player.play ({cc (sostenutoPedal, 127, 1)}, 0.05);
    player.play ({on (62, 2)}, 0.05);
    player.play ({off (62, 2)}, 0.05);
    player.play ({off (60, 1)}, 0.05);
    EXPECT_GT (player.peakAfter (0.5, 0.1), 0.05f);

    player.play ({cc (sostenutoPedal, 0, 1)}, 0.02);
    EXPECT_LT (player.peakAfter (0.5), audible);
}

TEST (PlayerMidi, AKeyReleasedWhileItsNoteWaitsForAStolenVoiceLeavesNothingHeld)
{
    // One voice, the sustain pedal down: 64 steals 60's voice and is released before the stolen
    // note has faded. Once every key and the pedal are up, a new key does not glide from them.
    Player player;
    auto& p = player.p;
    setPlain (p.poly, 1.0f);
    player.play ({cc (sustainPedal, 127), on (60)}, 0.05);
    player.play ({on (64), off (64)}, 0.05);
    player.play ({off (60), cc (sustainPedal, 0)}, 0.5);
    EXPECT_TRUE (p.synth.heldNotes.isEmpty());

    setPlain (p.portamento, 300.0f);
    player.play ({on (69)}, 0.02);
    EXPECT_NEAR (player.frequencyOver (0.05), 440.0, 2.0) << "no key was held: no glide";
}

TEST (PlayerMidi, NotesTwoChordsShareEndAsOftenAsTheyWereSent)
{
    // "C Major Sevenths": 48 and 52 on one channel both play 64, 67 and 71. Once both keys are
    // up nothing is held, and a new key does not glide from their notes.
    Player player;
    auto& p = player.p;
    ASSERT_NO_FATAL_FAILURE (player.loadFactoryChords ("C Major Sevenths"));
    player.play ({on (48), on (52)}, 0.1);
    player.play ({off (48)}, 0.1);
    player.play ({off (52)}, 0.5);
    EXPECT_TRUE (p.synth.heldNotes.isEmpty());
    EXPECT_EQ (player.h.numActiveVoices(), 0);

    setPlain (p.portamento, 300.0f);
    player.play ({on (69)}, 0.02); // a key without a chord
    EXPECT_NEAR (player.frequencyOver (0.05), 440.0, 2.0) << "no key was held: no glide";
}
TEST (PlayerMidi, TwoOverlappingNotesOfOneKeyUnderThePedalEndWithThePedal)
{
    // "Arp Sparkle" on its own clock, as a piano roll sends two overlapping notes of one key:
    // (pedal down), 60 on at 0.1 s and again at 0.5 s, its note-offs at 1.0 s and 1.5 s, (the
    // pedal up at 2.0 s).
    for (const bool pedal : {true, false})
    {
        const auto* what = pedal ? "under the pedal" : "without the pedal";
        Player player;
        auto& p = player.p;
        ASSERT_NO_FATAL_FAILURE (player.loadArpSparkleOnItsOwnClock());
        player.play ({cc (sustainPedal, pedal ? 127 : 0)}, 0.1);
        player.play ({on (60)}, 0.4);
        player.play ({on (60)}, 0.5);
        player.play ({off (60)}, 0.5);
        const auto held = player.play ({off (60)}, 0.5);
        if (pedal)
        {
            EXPECT_GT (held.getMagnitude (0, held.getNumSamples()), 0.05f) << "the pedal holds the key";
        }
        player.play ({cc (sustainPedal, 0)}, 0.02);
        EXPECT_LT (player.peakAfter (6.0), audible) << what;
        EXPECT_EQ (p.arp->heldNoteCount.load(), 0) << what;
    }
}

TEST (PlayerMidi, AKeyStruckTwiceAndReleasedOnceEnds)
{
    // 62 on, on again, one note-off: nothing sounds after, and a later key, played and released,
    // does not fall back to 62.
    struct Case
    {
        const char* what;
        bool arpeggiator, mono, legato;
    };
    const Case cases[] = {
        {"\"Arp Sparkle\"", true, false, false},
        {"mono", false, true, false},
        {"mono, legato and portamento 0.3 s", false, true, true},
        {"poly", false, false, false},
    };
    for (const auto& c : cases)
    {
        Player player;
        auto& p = player.p;
        if (c.arpeggiator)
        {
            ASSERT_NO_FATAL_FAILURE (player.loadArpSparkleOnItsOwnClock());
        }
        setSwitch (p.mono, c.mono);
        setSwitch (p.legato, c.legato);
        if (c.legato)
            setPlain (p.portamento, 300.0f);
        player.play ({}, 0.05);

        player.play ({on (62)}, 0.3);
        player.play ({on (62)}, 0.3);
        player.play ({off (62)}, 0.02);
        EXPECT_LT (player.peakAfter (6.0), audible) << c.what;
        EXPECT_TRUE (p.synth.heldNotes.isEmpty()) << c.what;

        player.play ({on (67)}, 0.3);
        player.play ({off (67)}, 0.02);
        EXPECT_LT (player.peakAfter (6.0), audible) << c.what << ": a later key";
        EXPECT_EQ (player.h.numActiveVoices(), 0) << c.what;
    }
}

TEST (PlayerMidi, ANoteOnAndOffOfAHeldKeyAtOneSampleLeaveItAsTheLastSays)
{
    // 64 held; at one sample a note-on and a note-off of 64: on, then off lets it go; off, then
    // on strikes it again, and one more note-off lets it go. A later key then does not fall
    // back to 64.
    struct Case
    {
        const char* what;
        bool mono, legato, offLast;
    };
    const Case cases[] = {
        {"mono, on then off", true, false, true},        {"mono legato, on then off", true, true, true},
        {"poly, on then off", false, false, true},       {"mono, off then on", true, false, false},
        {"mono legato, off then on", true, true, false},
    };
    for (const auto& c : cases)
    {
        Player player;
        auto& p = player.p;
        setSwitch (p.mono, c.mono);
        setSwitch (p.legato, c.legato);
        player.play ({}, 0.05);

        player.play ({on (64)}, 1.0);
        const auto pair = c.offLast ? std::vector<juce::MidiMessage>{on (64), off (64)}
                                    : std::vector<juce::MidiMessage>{off (64), on (64)};
        player.play (pair, 0.02);
        if (!c.offLast)
        {
            EXPECT_GT (player.peakAfter (0.5, 0.1), 0.05f) << c.what << ": struck again";
            player.play ({off (64)}, 0.02);
        }
        EXPECT_LT (player.peakAfter (3.0), audible) << c.what;
        EXPECT_TRUE (p.synth.heldNotes.isEmpty()) << c.what;

        player.play ({on (67)}, 0.3);
        player.play ({off (67)}, 0.02);
        EXPECT_LT (player.peakAfter (3.0), audible) << c.what << ": a later key";
    }
}
TEST (PlayerMidi, ReleasingOneOfTwoChordsLeavesTheOtherWholeInTheArpeggiatorAndMono)
{
    // "C Major Sevenths": 48 (60 64 67 71) and 52 (64 67 71 74) held on one channel, then 48
    // released: the arpeggiator plays on all four notes of 52; mono play stays on 74, the newest;
    // 52's release ends both.
    for (const bool arpeggiator : {true, false})
    {
        const auto* what = arpeggiator ? "\"Arp Sparkle\"" : "mono";
        Player player;
        auto& p = player.p;
        ASSERT_NO_FATAL_FAILURE (player.arpeggiateOrPlayMono (arpeggiator));
        ASSERT_NO_FATAL_FAILURE (player.loadFactoryChords ("C Major Sevenths"));
        player.play ({on (48)}, 0.1);
        player.play ({on (52)}, 0.1);
        player.play ({off (48)}, 0.3);
        if (arpeggiator)
        {
            EXPECT_EQ (p.arp->heldNoteCount.load(), 4);
        }
        else
        {
            ASSERT_FALSE (p.synth.heldNotes.isEmpty());
            EXPECT_EQ (p.synth.heldNotes.newest().note, 74);
            EXPECT_EQ (p.synth.heldNotes.size(), 4);
        }
        EXPECT_GT (player.peakAfter (0.3, 0.1), 0.05f) << what;

        player.play ({off (52)}, 0.02);
        EXPECT_LT (player.peakAfter (6.0), audible) << what;
        EXPECT_TRUE (p.synth.heldNotes.isEmpty()) << what;
    }
}
} // namespace PlayerMidiTests
