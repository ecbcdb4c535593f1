#include "CMDTestSupport.h"
#include "support/AllocationCounter.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

// The tests of this file and their helpers, apart from other files' in a batch.
namespace CMDProcessorTests
{

using namespace cmdtest;
using Events = std::vector<std::string>;

namespace
{
/** Maps input notes to chords in multi mode through the device's own edit path. */
void map (CMDProcessor& cmd, int inputNote, const juce::Array<int>& chord)
{
    cmd.selectInputNote (inputNote);
    cmd.setChordOfCurrentInputNote (chord);
}
} // namespace

TEST (CMDProcessor, SingleModePlaysTheChordMovedByTheInputNote)
{
    Device d;
    d.setMultiMode (false);

    // An empty chord: every note plays itself.
    EXPECT_EQ (d.play ({{noteOn (62, 90, 3), 5}}), (Events{"on 3 62 90 @5"}));
    EXPECT_EQ (d.play ({{noteOff (62, 0, 3), 9}}), (Events{"off 3 62 0 @9", "off 3 62 0 @9"}));

    d.cmd.setChordOfCurrentInputNote ({60, 64, 67});
    d.run(); // the releases the edit queued
    // On the input's channel, at its position, with its velocity; the input itself is not passed.
    EXPECT_EQ (d.play ({{noteOn (62, 90, 3), 5}}),
               (Events{"on 3 62 90 @5", "on 3 66 90 @5", "on 3 69 90 @5"}));
    EXPECT_EQ (d.play ({{noteOff (62, 40, 3), 7}}),
               (Events{"off 3 62 40 @7", "off 3 66 40 @7", "off 3 69 40 @7", "off 3 62 40 @7"}));
    // Notes moved past the top of the MIDI range are not played.
    EXPECT_EQ (d.play ({{noteOn (125), 0}}), (Events{"on 1 125 100 @0"}));
    EXPECT_EQ (CMDProcessor::chordForInputNote (60, {60, 64, 67}, 125), juce::Array<int> ({125}));
    EXPECT_EQ (CMDProcessor::chordForInputNote (60, {60, 200}, 60), juce::Array<int> ({60, 200}));
}

TEST (CMDProcessor, MultiModeMapsEachInputNoteAndPassesTheOthers)
{
    Device d;
    map (d.cmd, 48, {60, 64, 67});
    EXPECT_EQ (d.play ({{noteOn (48), 1}, {noteOn (50), 2}}),
               (Events{"on 1 60 100 @1", "on 1 64 100 @1", "on 1 67 100 @1", "on 1 50 100 @2"}));
    EXPECT_EQ (d.play ({{noteOff (50), 3}, {noteOff (48), 4}}),
               (Events{"off 1 50 0 @3", "off 1 60 0 @4", "off 1 64 0 @4", "off 1 67 0 @4", "off 1 48 0 @4"}));
    EXPECT_EQ (d.cmd.getMappedInputNotes(), juce::Array<int> ({48}));

    // An entry without notes (from a file) swallows its presses.
    juce::XmlElement state ("cmd");
    state.createNewChildElement ("InputNote")->setAttribute ("Value", 50);
    d.cmd.readState (state, false);
    d.run();
    EXPECT_EQ (d.play ({{noteOn (50), 0}}), Events{});
    EXPECT_EQ (d.play ({{noteOn (48), 0}}), Events{"on 1 48 100 @0"});
}

TEST (CMDProcessor, ReleasingOneOfTwoChordsKeepsTheirSharedNotes)
{
    struct Case
    {
        bool arpOrMono;
        Events release60, release62;
    };
    // clang-format off
    const Case cases[] = {
        // 60 went out twice, once for each chord: the last release ends it twice.
        {false, {"off 1 64 0 @8", "off 1 67 0 @8"},
                {"off 1 60 0 @9", "off 1 60 0 @9", "off 1 65 0 @9", "off 1 69 0 @9", "off 1 62 0 @9"}},
        // The arpeggiator and mono play hold a note as a key, which one note-off lets go: the
        // same, or the chord still held would lose its 60.
        {true,  {"off 1 64 0 @8", "off 1 67 0 @8"},
                {"off 1 60 0 @9", "off 1 60 0 @9", "off 1 65 0 @9", "off 1 69 0 @9", "off 1 62 0 @9"}},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        Device d;
        map (d.cmd, 60, {60, 64, 67});
        map (d.cmd, 62, {60, 65, 69});
        d.cmd.arpOrMonoActive = c.arpOrMono;
        d.run ({{noteOn (60), 0}, {noteOn (62), 1}});
        // 60 sounds in the chord of 62 as well; the input note 60 is itself shared, so its own
        // note-off is not passed either.
        EXPECT_EQ (d.play ({{noteOff (60), 8}}), c.release60) << c.arpOrMono;
        EXPECT_EQ (d.play ({{noteOff (62), 9}}), c.release62) << c.arpOrMono;
    }

    // An unmapped note that a held chord plays: its release is dropped.
    Device d;
    map (d.cmd, 48, {50, 55});
    d.run ({{noteOn (48), 0}, {noteOn (50), 1}});
    EXPECT_EQ (d.play ({{noteOff (50), 2}}), Events{});
}

TEST (CMDProcessor, SwitchesAndLoadsEndEveryNoteOnAllSixteenChannels)
{
    Device d;
    map (d.cmd, 48, {60, 64, 67});
    d.run ({{noteOn (48), 0}});

    const std::vector<std::pair<const char*, std::function<void()>>> arming{
        {"multi mode", [&] { d.cmd.multiModeParam->setValueNotifyingHost (0.0f); }},
        {"chords transposed", [&] { d.cmd.transposeChords (1); }},
        {"input notes transposed", [&] { d.cmd.transposeInputNotes (-1); }},
        {"state read", [&] { d.cmd.readState (juce::XmlElement ("cmd"), false); }},
    };
    for (const auto& [what, arm] : arming)
    {
        arm();
        auto burst = allNotesOffBurst();
        burst.push_back ("cc 1 7 90 @3");
        EXPECT_EQ (d.play ({{juce::MidiMessage::controllerEvent (1, 7, 90), 3}}), burst) << what;
    }

    // The held inputs were forgotten: a later release of 48 shares nothing, and ends only the
    // note the key sounds as itself (the burst ended its chord).
    d.setMultiMode (false);
    EXPECT_EQ (d.play ({{noteOff (48), 0}}), (Events{"off 1 48 0 @0"}));

    // The burst goes before the block's own events: a note on its first sample still sounds.
    d.cmd.transposeChords (1);
    auto burst = allNotesOffBurst();
    burst.push_back ("on 1 50 100 @0");
    EXPECT_EQ (d.play ({{noteOn (50), 0}}), burst);
}

TEST (CMDProcessor, TransposesChordsAndInputNotes)
{
    Device d;
    map (d.cmd, 48, {60, 64, 67});
    d.cmd.transposeChords (2);
    EXPECT_EQ (d.cmd.getChordOfInputNote (48), juce::Array<int> ({62, 66, 69}));

    d.cmd.transposeInputNotes (12);
    EXPECT_EQ (d.cmd.getChordOfInputNote (48), juce::Array<int>());
    EXPECT_EQ (d.cmd.getChordOfInputNote (60), juce::Array<int> ({62, 66, 69}));
    EXPECT_EQ (d.cmd.getCurrentInputNote(), 60);
    d.run();
    EXPECT_EQ (d.play ({{noteOn (60), 0}}), (Events{"on 1 62 100 @0", "on 1 66 100 @0", "on 1 69 100 @0"}));

    // Moved past the top, chord notes are kept (and saved) but make no events.
    d.cmd.transposeChords (60);
    EXPECT_EQ (d.cmd.getChordOfInputNote (60), juce::Array<int> ({122, 126, 129}));
    d.run();
    EXPECT_EQ (d.play ({{noteOn (60), 0}}), (Events{"on 1 122 100 @0", "on 1 126 100 @0"}));

    // Input notes moved out of range stay mapped, unreachable; the current note wraps.
    d.cmd.transposeInputNotes (100);
    EXPECT_EQ (d.cmd.getMappedInputNotes(), juce::Array<int> ({160}));
    EXPECT_EQ (d.cmd.getCurrentInputNote(), 0);

    d.setMultiMode (false);
    d.cmd.setChordOfCurrentInputNote ({60, 64});
    d.cmd.transposeChords (-12);
    EXPECT_EQ (d.cmd.getSingleChord(), juce::Array<int> ({48, 52}));
}

TEST (CMDProcessor, SelectingAnInputNoteWraps)
{
    Device d;
    d.cmd.selectInputNote (128);
    EXPECT_EQ (d.cmd.getCurrentInputNote(), 0);
    d.cmd.selectInputNote (-1);
    EXPECT_EQ (d.cmd.getCurrentInputNote(), 127);
    d.cmd.selectInputNote (127);
    EXPECT_EQ (d.cmd.getCurrentInputNote(), 127);
}

TEST (CMDProcessor, LearnsWhatIsPlayedAndMovesOnWhenItIsReleased)
{
    Device d;
    d.cmd.selectInputNote (36);
    d.cmd.setLearning (true);

    const auto chord = d.play ({{noteOn (60), 0}, {noteOn (64), 1}, {noteOn (67), 2}});
    EXPECT_EQ (chord, (Events{"on 1 60 100 @0", "on 1 64 100 @1", "on 1 67 100 @2"})); // heard as played
    EXPECT_EQ (d.cmd.getChordOfInputNote (36), juce::Array<int> ({60, 64, 67}));

    d.play ({{noteOff (64), 0}});
    EXPECT_EQ (d.cmd.getCurrentInputNote(), 36);
    d.play ({{noteOff (60), 0}, {noteOff (67), 1}});
    EXPECT_EQ (d.cmd.getCurrentInputNote(), 37);
    EXPECT_EQ (d.cmd.getChordOfInputNote (36), juce::Array<int> ({60, 64, 67}));

    // Leaving learn mode keeps what was learned.
    d.cmd.setLearning (false);
    EXPECT_EQ (d.play ({{noteOn (36), 0}}), (Events{"on 1 60 100 @0", "on 1 64 100 @0", "on 1 67 100 @0"}));
}

TEST (CMDProcessor, NotesTakenOutOfASoundingChordEndNextBlock)
{
    Device d;
    map (d.cmd, 48, {60, 64, 67});
    d.run ({{noteOn (48), 0}});
    d.cmd.setChordOfCurrentInputNote ({60, 64});

    Events released;
    for (int channel = 1; channel <= 16; ++channel)
        released.push_back ("off " + std::to_string (channel) + " 67 0 @0");
    EXPECT_EQ (d.play(), released);
    EXPECT_EQ (d.play(), Events{});

    // Single mode: the removed note, as every held input plays it.
    d.setMultiMode (false);
    d.cmd.setChordOfCurrentInputNote ({60, 64});
    d.run ({{noteOn (62), 0}});
    d.cmd.setChordOfCurrentInputNote ({60});
    released.clear();
    for (int channel = 1; channel <= 16; ++channel)
        released.push_back ("off " + std::to_string (channel) + " 66 0 @0");
    EXPECT_EQ (d.play(), released);
}

TEST (CMDProcessor, ABlockWithoutNotesPassesUnchanged)
{
    Device d;
    map (d.cmd, 48, {60, 64, 67});
    const auto events = d.play ({{juce::MidiMessage::pitchWheel (2, 9000), 4},
                                 {juce::MidiMessage::controllerEvent (1, 74, 3), 4},
                                 {juce::MidiMessage::channelPressureChange (1, 30), 10}});
    ASSERT_EQ (events.size(), 3u);
    EXPECT_EQ (events[1], "cc 1 74 3 @4");

    // Off or learning, notes pass as well.
    d.cmd.on = false;
    EXPECT_EQ (d.play ({{noteOn (48), 0}}), Events{"on 1 48 100 @0"});
}

TEST (CMDProcessor, NamesTheChordOnTheMessageThread)
{
    Device d;
    map (d.cmd, 48, {64, 67, 72});
    EXPECT_EQ (d.cmd.getChordName(), "C/E");
    d.cmd.selectInputNote (50);
    EXPECT_EQ (d.cmd.getChordName(), "");

    d.run ({{noteOn (48), 0}});
    EXPECT_TRUE (runMessageLoopUntil ([&] { return d.cmd.getChordName() == "C/E"; }));

    // A release empties the name only when nothing is held on the followed keyboard.
    d.keyboard.noteOn (1, 30, 1.0f);
    d.run ({{noteOff (48), 0}});
    runMessageLoopFor (50);
    EXPECT_EQ (d.cmd.getChordName(), "C/E");
    d.keyboard.noteOff (1, 30, 0.0f);
    d.run ({{noteOn (48), 0}});
    d.run ({{noteOff (48), 0}});
    EXPECT_TRUE (runMessageLoopUntil ([&] { return d.cmd.getChordName().isEmpty(); }));

    d.setMultiMode (false);
    d.cmd.setChordOfCurrentInputNote ({60, 63, 67});
    EXPECT_EQ (d.cmd.getChordName(), "Cm");
    d.cmd.selectInputNote (62);
    EXPECT_EQ (d.cmd.getChordName(), "Dm");
}

TEST (CMDProcessor, FollowedKeyboardSelectsTheInputNote)
{
    Device d;
    // Played on the host's MIDI or the main keyboard: the last key still held is current.
    d.keyboard.noteOn (1, 40, 1.0f);
    d.keyboard.noteOn (1, 45, 1.0f);
    d.keyboard.noteOff (1, 45, 0.0f);
    d.run();
    EXPECT_EQ (d.cmd.getCurrentInputNote(), 40);
}

TEST (CMDProcessor, InputKeyboardClicksSelectAndPlay)
{
    Device d;
    d.setMultiMode (false);
    d.cmd.setChordOfCurrentInputNote ({60, 64, 67});

    d.cmd.rootKeyboardState.noteOn (1, 62, 1.0f);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return d.cmd.getCurrentInputNote() == 62; }));
    EXPECT_EQ (d.play(), (Events{"on 1 62 127 @0", "on 1 66 127 @0", "on 1 69 127 @0"}));
}

TEST (CMDProcessor, KeyboardClicksNeverWaitForTheBlock)
{
    // A click holds its keyboard's lock while it tells the device; the block holds the device
    // lock while it reads that keyboard. A click must therefore never wait for the device lock.
    Device d;
    for (auto* keyboard : {&d.cmd.rootKeyboardState, &d.keyboard})
    {
        std::atomic<bool> locked{false}, clicked{false}, gaveUp{false};
        std::thread block ([&] {
            const juce::ScopedLock sl (d.cmd.lock);
            locked = true;
            // A hang guard: a click that does not wait for this lock is back in microseconds.
            for (int i = 0; i < 20000 && !clicked; ++i)
                juce::Thread::sleep (1);
            gaveUp = !clicked;
        });
        while (!locked)
            juce::Thread::yield();

        keyboard->noteOn (1, 70, 1.0f);
        keyboard->noteOff (1, 70, 0.0f);
        clicked = true;
        block.join();
        EXPECT_FALSE (gaveUp); // the click came back while the device lock was held
        d.run();
    }
}

TEST (CMDProcessor, BlockStepAllocatesNothing)
{
    Device d;
    map (d.cmd, 48, {60, 64, 67});
    map (d.cmd, 50, {62, 65, 69});
    d.cmd.strumOnParam->setValueNotifyingHost (1.0f);

    // Only the block is counted, on a buffer sized as a host sizes its own.
    auto block = [&d] (std::initializer_list<std::pair<juce::MidiMessage, int>> events) {
        juce::MidiBuffer midi;
        midi.ensureSize (2048);
        for (const auto& [m, t] : events)
            midi.addEvent (m, t);
        const AllocationCounter::Scope counting;
        d.cmd.processNextMidiBuffer (midi, 512);
    };
    auto phrase = [&] {
        d.keyboard.noteOn (1, 50, 1.0f);
        d.keyboard.noteOff (1, 50, 0.0f);
        block ({{noteOn (48), 0}, {noteOn (50), 10}, {juce::MidiMessage::controllerEvent (1, 1, 100), 20}});
        d.cmd.setLearning (true);
        block ({{noteOn (72), 0}, {noteOn (76), 1}, {noteOff (72), 2}, {noteOff (76), 3}});
        d.cmd.setLearning (false);
        block ({{noteOff (48), 0}, {noteOff (50), 1}});
        d.cmd.multiModeParam->setValueNotifyingHost (0.0f);
        block ({{noteOn (62), 0}, {noteOff (62), 5}});
        d.cmd.setChordOfCurrentInputNote ({60, 63});
        block ({{noteOn (62), 0}, {noteOff (62), 5}});
        d.cmd.multiModeParam->setValueNotifyingHost (1.0f);
    };

    phrase(); // the first pass may post the first message to the message thread
    AllocationCounter::reset();
    phrase();
    EXPECT_EQ (AllocationCounter::count(), 0);
}
} // namespace CMDProcessorTests
