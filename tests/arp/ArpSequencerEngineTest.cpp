/*
 * Drives ArpSequencer through the ArpTest Rig. Each test fills cells of the grid with row, octave
 * column and length, sets parameters, runs blocks of MIDI events given at absolute sample times,
 * and checks the resulting note-ons, note-offs and pass-through events. Unless a Rig is built with
 * another rate, a step is a sixteenth at 120 BPM and 44100 Hz: 5512.5 samples, with a quarter note
 * at 22050. The tests also read the sequencer's shared state (heldNoteCount, running, currentStep,
 * resetPending) after each run, and set enabled and resetPending directly to switch it.
 */
#include "tests/arp/ArpTestRig.h"

#include <cmath>
#include <limits>

using namespace ArpTest;

namespace
{
// The sixteen steps of one bar.
const std::initializer_list<int> firstBar = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

/** The first event of the list at or after sample `from`. */
const Event* firstAtOrAfter (const std::vector<Event>& events, juce::int64 from)
{
    // A linear scan over events in sample order; callers pass a note-on's sample + 1, so the match
    // is the first note-off after that note starts.
    for (const auto& e : events)
        if (e.sample >= from)
            return &e;
    return nullptr;
}

// Counts controller messages of one number, such as 123 (all notes off) or 64 (the sustain pedal).
int countControllers (const std::vector<Event>& events, int controller)
{
    int n = 0;
    for (const auto& e : events)
        n += e.message.isControllerOfType (controller) ? 1 : 0;
    return n;
}
} // namespace

TEST (ArpEngine, StepsFollowItsOwnTempoAndEachNoteEndsAfterItsGate)
{
    struct Case
    {
        float gate;
        int length;
        std::initializer_list<int> steps;
        // Samples from a note-on to its note-off. All four cases fit floor (max (5512.5 × length ×
        // gate, 441)) − 2; with gate 0.5 that is floor (2756.25) − 2 = 2754.
        juce::int64 offAfter;
    };
    // clang-format off
    const Case cases[] = {
        {1.0f,   1, firstBar,        5510},  // floor (44100 x 0.125) - 2
        {0.5f,   1, firstBar,        2754},  // half the step
        {0.001f, 1, firstBar,        439},   // never shorter than 0.01 s
        {1.0f,   2, {0, 2, 4, 6, 8}, 11023}, // two steps
    };
    // clang-format on
    for (const auto& c : cases)
    {
        Rig rig;
        setPlain (rig.arp.gateLengthParameter, c.gate);
        rig.fill (c.steps, 0, 1, c.length);
        // 88200 samples are two seconds, sixteen steps of 5512.5, so every filled step sounds
        // once.
        const auto out = rig.run (88200, {keyDown (0, 60)});

        const auto ons = noteOnsOf (out);
        const auto offs = noteOffsOf (out, 60);
        ASSERT_EQ (ons.size(), c.steps.size()) << c.gate;
        for (size_t k = 0; k < ons.size(); ++k)
        {
            const int step = c.steps.begin()[k];
            // Step starts fall on fractional samples, so one sample of rounding is allowed.
            EXPECT_NEAR ((double) ons[k].sample, step * 5512.5, 1.0) << "step " << step;
            EXPECT_EQ (ons[k].message.getNoteNumber(), 60);
            // A step with no velocity value plays at 100, as the velocity test also shows.
            EXPECT_EQ (ons[k].message.getVelocity(), 100);
            EXPECT_EQ (ons[k].message.getChannel(), 1);
            const auto* off = firstAtOrAfter (offs, ons[k].sample + 1);
            ASSERT_NE (off, nullptr);
            EXPECT_EQ (off->sample - ons[k].sample, c.offAfter) << "step " << step;
        }
    }
}

TEST (ArpEngine, SwingDelaysEverySecondStep)
{
    struct Case
    {
        float swing;
        std::vector<double> quarters; // where the steps start, in quarter notes
    };
    // clang-format off
    const Case cases[] = {
        {50.0f, {0.0, 0.25, 0.5,  0.75, 1.0, 1.25}},
        {72.0f, {0.0, 0.36, 0.5,  0.86, 1.0, 1.36}},
        {61.0f, {0.0, 0.305, 0.5, 0.805, 1.0, 1.305}},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        Rig rig;
        // The second step of each pair starts swing / 100 × half a quarter after the pair begins:
        // 72 gives 0.36 and 61 gives 0.305, while 50 keeps the steps straight.
        setPlain (rig.arp.swingParameter, c.swing);
        rig.fill (firstBar);
        // 33000 samples cover just under 1.5 quarters, so six steps start, the last at 1.305
        // quarters (28775 samples).
        const auto ons = noteOnsOf (rig.run (33000, {keyDown (0, 60)}));
        ASSERT_EQ (ons.size(), c.quarters.size()) << c.swing;
        for (size_t k = 0; k < ons.size(); ++k)
            EXPECT_NEAR ((double) ons[k].sample, c.quarters[k] * 22050.0, 1.0) << c.swing << " step " << k;
    }
}

TEST (ArpEngine, HostSyncFollowsTheSongPosition)
{
    Rig rig;
    setSwitch (rig.arp.hostSyncParameter, true);
    rig.fill ({8});
    // Octave column 2 adds an octave, so the key 60 sounds as 72 at step 9.
    rig.fill ({9}, 0, 2); // an octave up
    rig.head.playing = true;
    rig.head.ppq = 2.0; // the ninth sixteenth

    const auto ons = noteOnsOf (rig.run (11000, {keyDown (0, 60)}));
    ASSERT_EQ (ons.size(), 2u);
    // 2.0 quarters is the ninth sixteenth, step 8, so the first note falls on the block's first
    // sample and step 9 follows a sixteenth later.
    EXPECT_EQ (ons[0].sample, 0);
    EXPECT_EQ (ons[0].message.getNoteNumber(), 60);
    EXPECT_NEAR ((double) ons[1].sample, 5512.5, 1.0);
    EXPECT_EQ (ons[1].message.getNoteNumber(), 72);
    EXPECT_EQ (rig.arp.currentStep.load(), 9);
}

TEST (ArpEngine, HostSyncFollowsALoopBackToItsStart)
{
    Rig rig (48000.0);
    setSwitch (rig.arp.hostSyncParameter, true);
    rig.fill ({0});
    rig.fill ({2}, 0, 2);
    rig.head.playing = true;
    // At 48000 Hz a quarter is 24000 samples; blocks of 480 make 50 blocks per pass through the
    // loop.
    rig.head.loopEnd = 1.0; // one quarter: 24000 samples, a whole number of blocks

    const auto ons = noteOnsOf (rig.run (60000, {keyDown (0, 60)}, 480));
    // Step 2 is half a quarter in (12000 samples); after each wrap at 24000 the pattern starts
    // again from step 0.
    const std::vector<juce::int64> expectedAt = {0, 12000, 24000, 36000, 48000};
    const std::vector<int> expectedNotes = {60, 72, 60, 72, 60};
    ASSERT_EQ (ons.size(), expectedAt.size());
    for (size_t k = 0; k < ons.size(); ++k)
    {
        EXPECT_NEAR ((double) ons[k].sample, (double) expectedAt[k], 1.0) << k;
        EXPECT_EQ (ons[k].message.getNoteNumber(), expectedNotes[k]) << k;
    }
}

TEST (ArpEngine, RetriggerWaitsForTheHostsNextSixteenth)
{
    Rig rig;
    setSwitch (rig.arp.hostSyncParameter, true);
    setSwitch (rig.arp.retriggerParameter, true);
    rig.fill (firstBar);

    // The key plays at once; then the host starts at 1.1 quarter notes.
    auto ons = noteOnsOf (rig.run (512, {keyDown (0, 60)}));
    ASSERT_EQ (ons.size(), 1u);
    EXPECT_EQ (ons[0].sample, 0);

    rig.head.playing = true;
    // The host starts at 1.1 quarters, so the next sixteenth line is 1.25, 0.15 quarters (3307.5
    // samples) into the block starting at 512.
    rig.head.ppq = 1.1;
    ons = noteOnsOf (rig.run (6000));
    ASSERT_FALSE (ons.empty());
    EXPECT_NEAR ((double) ons[0].sample, 512 + 0.15 * 22050.0, 1.0); // at 1.25
    // Retrigger starts the pattern from step 0 on that line, not from the song's step 5.
    EXPECT_EQ (rig.arp.currentStep.load(), 0);
}

TEST (ArpEngine, AHostTempoThatIsNotPositiveFallsBackTo120)
{
    struct Case
    {
        const char* what;
        double bpm;
        bool reports;
    };
    // clang-format off
    const Case cases[] = {
        {"zero",        0.0,                                      true},
        {"negative",    -30.0,                                    true},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), true},
        {"infinite",    std::numeric_limits<double>::infinity(),  true},
        {"no position", 60.0,                                     false},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        Rig rig;
        setSwitch (rig.arp.hostSyncParameter, true);
        rig.fill (firstBar);
        rig.head.bpm = c.bpm;
        // Without a reported position the host's tempo is not used either, which is why the 60 BPM
        // case still steps at 120.
        rig.head.reportsPosition = c.reports;
        // Stopped host, key held: the clock runs on from the last position at the block's tempo.
        const auto ons = noteOnsOf (rig.run (12000, {keyDown (0, 60)}));
        ASSERT_EQ (ons.size(), 2u) << c.what;
        EXPECT_NEAR ((double) ons[0].sample, 5512.5, 1.0) << c.what;
        EXPECT_NEAR ((double) ons[1].sample, 11025.0, 1.0) << c.what;
    }
}

TEST (ArpEngine, AnAbsurdHostTempoStepsAtTheNearestTempoHostsOffer)
{
    struct Case
    {
        const char* what;
        double bpm, expectedBpm;
    };
    // clang-format off
    const Case cases[] = {
        {"far too fast", 1.0e12,  1000.0},
        {"the largest",  std::numeric_limits<double>::max(), 1000.0},
        {"far too slow", 1.0e-6,  1.0},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        Rig rig;
        setSwitch (rig.arp.hostSyncParameter, true);
        rig.fill (firstBar);
        rig.head.bpm = c.bpm;
        // Stopped host, key held: the clock runs at the block's tempo, a sixteenth a step.
        const double step = 44100.0 * 15.0 / c.expectedBpm;
        const auto ons = noteOnsOf (rig.run ((juce::int64) (2.5 * step), {keyDown (0, 60)}));
        ASSERT_EQ (ons.size(), 2u) << c.what;
        EXPECT_NEAR ((double) ons[0].sample, step, 1.0) << c.what;
        EXPECT_NEAR ((double) ons[1].sample, 2.0 * step, 1.0) << c.what;
    }
}

TEST (ArpEngine, AHeldChordPlaysWhenTheHostStopsAfterAnyPosition)
{
    struct Case
    {
        const char* what;
        double ppq;
        double firstAfterStop; // samples from the stop to the first step note, at 120 BPM
    };
    const double sixteenth = 44100.0 / 8.0;
    constexpr int played = 512;
    // 512 samples are 512 × 2 / 44100 quarters at 120 BPM, about 0.0232; times 22050 this gives
    // the 512 samples back.
    const double playedQuarters = played * 2.0 / 44100.0;
    // clang-format off
    const Case cases[] = {
        // The clock runs on from where the host stopped, to the next sixteenth line.
        {"a bar in",                 4.0,     sixteenth - std::fmod (played, sixteenth)},
        {"past a double's steps",    1.0e18,  sixteenth - std::fmod (played, sixteenth)},
        {"the largest",              std::numeric_limits<double>::max(), sixteenth - std::fmod (played, sixteenth)},
        // A count-in waits for the song's start, as before.
        {"a count-in",               -4.0,    (4.0 - playedQuarters) * 22050.0},
        // Further back than any count-in: the song's start at once.
        {"a day before the start",   -1.0e6,  0.0},
        {"millions of bars back",    -1.0e12, 0.0},
        {"the most negative",        std::numeric_limits<double>::lowest(), 0.0},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        Rig rig;
        setSwitch (rig.arp.hostSyncParameter, true);
        rig.fill (firstBar);
        rig.head.playing = true;
        rig.head.ppq = c.ppq;
        rig.run (played, {keyDown (0, 60)});

        rig.head.playing = false;
        // Four seconds at 120 BPM after the stop, long enough for the count-in case, whose first
        // note comes 88200 − 512 = 87688 samples later.
        const auto ons = noteOnsOf (rig.run (4 * 44100));
        // Indexing the first two notes needs both to exist, so a short result is reported and the
        // case skipped.
        if (ons.size() < 2u)
        {
            ADD_FAILURE() << c.what << ": " << ons.size() << " notes";
            continue;
        }
        // Times are measured from the stop, which is the end of the 512 played samples.
        EXPECT_NEAR ((double) (ons[0].sample - played), c.firstAfterStop, 1.0) << c.what;
        EXPECT_NEAR ((double) (ons[1].sample - ons[0].sample), sixteenth, 1.0) << c.what;
    }
}

TEST (ArpEngine, NoteOrdersChooseTheRowsOfTheHeldKeys)
{
    // One cell in each of the six rows, all at octave column 1, which leaves keys unshifted.
    const std::vector<std::pair<int, int>> allRows = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}};
    struct Case
    {
        const char* what;
        int order;
        std::vector<int> keys;
        std::vector<std::pair<int, int>> cells; // row, octave column
        std::vector<int> expected;
    };
    // clang-format off
    const Case cases[] = {
        {"Low-High",            0, {64, 60},          allRows,                  {60, 64}},
        {"High-Low",            1, {60, 64},          allRows,                  {60, 64}},
        {"High-Low top row",    1, {60, 64},          {{5, 1}},                 {64}},
        {"Note Wrap",           2, {60, 64},          allRows,                  {60, 64, 60, 64, 60, 64}},
        {"Octave Wrap",         3, {60, 64},          allRows,                  {60, 64, 72, 76, 84, 88}},
        {"octave columns",      0, {60},              {{0, 0}, {0, 1}, {0, 2}}, {48, 60, 72}},
        {"above 127 left out",  0, {120},             {{0, 1}, {0, 2}},         {120}},
        {"below 0 left out",    0, {5},               {{0, 0}, {0, 1}},         {5}},
        {"six keys at most",    0, {60, 61, 62, 63, 64, 65, 66, 67}, allRows,   {60, 61, 62, 63, 64, 65}},
        {"no key in a wrap",    2, {},                allRows,                  {}},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        Rig rig;
        // Only step 0 is filled and 512 samples are run, so each case hears one step.
        setPlain (rig.arp.noteOrderParameter, (float) c.order);
        for (const auto& [row, column] : c.cells)
            rig.fill ({0}, row, column);
        std::vector<Event> keys;
        for (int k : c.keys)
            keys.push_back (keyDown (0, k));
        // With more keys than rows, only the six lowest play; octave column 0 takes off twelve,
        // column 2 adds twelve, and a result outside 0 to 127 is dropped, as 132 and −7 are.
        const auto ons = noteOnsOf (rig.run (512, keys));
        EXPECT_EQ (notesOf (ons), c.expected) << c.what;
    }
}

TEST (ArpEngine, EachStepTakesItsOwnVelocity)
{
    Rig rig;
    // Lane 2 of the modulation data holds the per-step velocities as values from 0 to 1, scaled by
    // 127.
    auto velocities = rig.arp.modulationDataTree.getChild (2);
    velocities.setProperty ("step0", 0.5, nullptr); // 63.5 rounds to the even 64
    velocities.setProperty ("step1", 1.0, nullptr);
    velocities.setProperty ("step2", 0.0, nullptr); // a note-on of velocity 0 all the same
    rig.fill ({0, 1, 2, 3});

    const auto ons = noteOnsOf (rig.run (20000, {keyDown (0, 60)}));
    ASSERT_EQ (ons.size(), 4u);
    const int expected[] = {64, 127, 0, 100};
    for (size_t k = 0; k < 4; ++k)
    {
        // The raw bytes are checked because the expected velocities include 0; 0x90 is a note-on
        // on channel 1, sent as such even at velocity 0.
        EXPECT_EQ (ons[k].message.getRawData()[0], 0x90) << k;
        EXPECT_EQ (ons[k].message.getRawData()[2], expected[k]) << k;
    }
}

TEST (ArpEngine, TheReturnToStepZeroEndsTheSoundingNotes)
{
    Rig rig;
    // With a sequence length of 1 every step is step 0, so notes of four steps would overlap
    // without the cut.
    setPlain (rig.arp.sequenceLengthParameter, 1.0f);
    rig.fill ({0}, 0, 1, 4); // each note would last four steps
    const auto out = rig.run (20000, {keyDown (0, 60)});

    const auto ons = noteOnsOf (out);
    const auto offs = noteOffsOf (out, 60);
    ASSERT_EQ (ons.size(), 4u); // every step is step 0
    for (size_t k = 1; k < ons.size(); ++k)
    {
        const auto* off = firstAtOrAfter (offs, ons[k - 1].sample + 1);
        ASSERT_NE (off, nullptr);
        // The earlier note's off lands on the very sample the next note-on starts.
        EXPECT_EQ (off->sample, ons[k].sample) << k; // ended right before it starts again
    }
}

TEST (ArpEngine, HoldKeepsTheChordUntilANewOneIsPlayed)
{
    Rig rig;
    setSwitch (rig.arp.holdParameter, true);
    rig.fill (firstBar, 0);
    rig.fill (firstBar, 1);

    // Rows 0 and 1 are filled on every step, so each step plays both held keys, lowest first.
    auto out = rig.run (12000, {keyDown (0, 60), keyDown (0, 64), keyUp (1000, 60), keyUp (1000, 64)});
    EXPECT_EQ (notesOf (noteOnsOf (out)), (std::vector<int>{60, 64, 60, 64})); // steps 1 and 2
    EXPECT_EQ (rig.arp.heldNoteCount.load(), 2);

    // Rig times are absolute: this run starts at 12000, so the key at 12100 falls inside it. A new
    // key after every key was released replaces the whole held chord.
    out = rig.run (6000, {keyDown (12100, 67)});
    EXPECT_EQ (notesOf (noteOnsOf (out)), (std::vector<int>{67}));
    EXPECT_EQ (rig.arp.heldNoteCount.load(), 1);

    // Switching hold off empties the held set here, and no step plays after that.
    setSwitch (rig.arp.holdParameter, false);
    out = rig.run (12000);
    EXPECT_TRUE (noteOnsOf (out).empty());
    EXPECT_EQ (rig.arp.heldNoteCount.load(), 0);
}

TEST (ArpEngine, TheSustainPedalHoldsReleasedKeysUntilItGoesUp)
{
    // A key released under the pedal plays on until the pedal goes up.
    {
        Rig rig;
        rig.fill (firstBar);
        // The key goes up at 100 under the pedal and keeps playing: notes at 0 and 5512.
        auto out = rig.run (8000, {pedal (0, true), keyDown (0, 60), keyUp (100, 60)});
        EXPECT_EQ (noteOnsOf (out).size(), 2u); // at 0 and at 5512
        EXPECT_EQ (rig.arp.heldNoteCount.load(), 1);

        // The run covers 8000 to 24000, with the pedal up at 9000; no step sounds after that and
        // the sequencer stops.
        out = rig.run (16000, {pedal (9000, false)});
        EXPECT_TRUE (noteOnsOf (out).empty());
        EXPECT_EQ (rig.arp.heldNoteCount.load(), 0);
        EXPECT_FALSE (rig.arp.running);
    }

    // Struck again under the pedal, it is held by its key once more: the pedal's release
    // leaves it playing, and its own release ends it.
    Rig rig;
    rig.fill (firstBar);
    // The second strike at 200 makes the key held by its own key again, not just by the pedal.
    auto out = rig.run (8000, {pedal (0, true), keyDown (0, 60), keyUp (100, 60), keyDown (200, 60)});
    EXPECT_EQ (noteOnsOf (out).size(), 2u);
    out = rig.run (16000, {pedal (9000, false)});
    EXPECT_FALSE (noteOnsOf (out).empty());
    EXPECT_EQ (rig.arp.heldNoteCount.load(), 1);

    // The run starts at 24000; the key's release at 24100 empties the set and stops the sequencer.
    out = rig.run (16000, {keyUp (24100, 60)});
    EXPECT_EQ (rig.arp.heldNoteCount.load(), 0);
    EXPECT_FALSE (rig.arp.running);
}

TEST (ArpEngine, AKeyStruckAgainWhileDownIsLetGoByOneRelease)
{
    // A key is down or up: struck twice, one release (or, under the pedal, the pedal's release
    // after it) lets it go; a second release of a key that is up changes nothing.
    struct Case
    {
        const char* what;
        std::vector<Event> events;
    };
    // clang-format off
    const Case cases[] = {
        {"on, on, off", {keyDown (0, 62), keyDown (3000, 62), keyUp (6000, 62)}},
        {"on, on, off, off", {keyDown (0, 62), keyDown (3000, 62), keyUp (6000, 62), keyUp (7000, 62)}},
        {"under the pedal", {pedal (0, true), keyDown (100, 60), keyDown (3000, 60), keyUp (6000, 60),
                             keyUp (7000, 60), pedal (8000, false)}},
        {"on and off at one sample", {keyDown (0, 64), keyDown (3000, 64), keyUp (3000, 64)}},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        Rig rig;
        rig.fill (firstBar);
        // Every case leaves the key up by the end, so nothing is held, the sequencer is stopped
        // and later runs stay silent.
        rig.run (9000, c.events);
        EXPECT_EQ (rig.arp.heldNoteCount.load(), 0) << c.what;
        EXPECT_FALSE (rig.arp.running) << c.what;
        EXPECT_TRUE (noteOnsOf (rig.run (20000)).empty()) << c.what;
    }
}

TEST (ArpEngine, AllNotesOffInTheInputForgetsTheKeysOfItsChannel)
{
    // On the key's channel the key is forgotten; on another channel nothing changes.
    for (const int channel : {1, 5})
    {
        Rig rig;
        rig.fill (firstBar);
        const auto out = rig.run (20000, {keyDown (0, 60), {3000, juce::MidiMessage::allNotesOff (channel)}});

        // The all-notes-off is taken in and not passed on.
        EXPECT_EQ (countControllers (out, 123), 0) << channel;
        if (channel == 1)
        {
            EXPECT_EQ (noteOnsOf (out).size(), 1u);
            ASSERT_EQ (noteOffsOf (out, 60).size(), 1u); // the sounding note ends with its queued note-off
            // The note from step 0 keeps its queued off at 5510 even though its key was forgotten
            // at 3000.
            EXPECT_EQ (noteOffsOf (out, 60)[0].sample, 5510);
            EXPECT_EQ (rig.arp.heldNoteCount.load(), 0);
            EXPECT_FALSE (rig.arp.running);
        }
        else
        {
            EXPECT_EQ (noteOnsOf (out).size(), 4u) << "every step of the bar plays on";
            EXPECT_EQ (rig.arp.heldNoteCount.load(), 1);
            EXPECT_TRUE (rig.arp.running);
        }
    }
}

TEST (ArpEngine, SwitchingOffEndsItsNotesAndSwitchingOnSilencesEveryChannel)
{
    Rig rig;
    rig.fill (firstBar);
    rig.run (1000, {keyDown (0, 60)});

    rig.arp.enabled = false;
    // A pending reset makes the next block apply the change of enabled.
    rig.arp.resetPending = 1;
    auto out = rig.run (512, {keyDown (1200, 50)});
    // This block starts at 1000; the arpeggio's note ends on its first sample, and the key at 1200
    // passes through unchanged.
    ASSERT_EQ (out.size(), 2u); // the arpeggio's note ends, the new key passes untouched
    EXPECT_EQ (out[0].sample, 1000);
    EXPECT_EQ (out[0].message.getNoteNumber(), 60);
    EXPECT_TRUE (out[1].message.isNoteOn());
    EXPECT_EQ (out[1].sample, 1200);

    rig.arp.enabled = true;
    rig.arp.resetPending = 1;
    out = rig.run (512);
    ASSERT_EQ (countControllers (out, 123), 16);
    for (int k = 0; k < 16; ++k)
    {
        EXPECT_EQ (out[(size_t) k].sample, 1512);
        // The burst falls on the block's first sample, channels 16 down to 1.
        EXPECT_EQ (out[(size_t) k].message.getChannel(), 16 - k);
    }
    // The block clears the pending reset once it has been handled.
    EXPECT_EQ (rig.arp.resetPending.load(), 0);

    // A key struck at the first sample on the note the arpeggio sounds is the player's: the
    // arpeggio's note ends first.
    rig.run (1000, {keyDown (2024, 60)});
    rig.arp.enabled = false;
    rig.arp.resetPending = 1;
    // The arpeggio's 60 began at 2024, the first sample of the earlier run; the player's 60 comes
    // at 3024, the first sample of this block.
    out = rig.run (512, {keyDown (3024, 60)});
    ASSERT_EQ (out.size(), 2u);
    EXPECT_TRUE (out[0].message.isNoteOff() && out[0].message.getNoteNumber() == 60);
    EXPECT_TRUE (out[1].message.isNoteOn() && out[1].message.getNoteNumber() == 60);
    EXPECT_EQ (out[1].sample, 3024);
}

TEST (ArpEngine, EachChannelsPedalHoldsItsOwnKeysAndGoesBackToTheSynthesiserWhenSwitchedOff)
{
    Rig rig;
    rig.fill (firstBar);
    const auto on2 = [] (juce::int64 t, int note) {
        return Event{t, juce::MidiMessage::noteOn (2, note, (juce::uint8) 90)};
    };
    const auto off2 = [] (juce::int64 t, int note) { return Event{t, juce::MidiMessage::noteOff (2, note)}; };
    const Event pedal2{0, juce::MidiMessage::controllerEvent (2, 64, 127)};

    // Channel 2's pedal holds 62 released on channel 2, not 60 released on channel 1.
    rig.run (2000, {pedal2, keyDown (0, 60), on2 (0, 62), keyUp (100, 60), off2 (100, 62)});
    // Only 62 stays held: its release was on channel 2, where the pedal is down.
    EXPECT_EQ (rig.arp.heldNoteCount.load(), 1);

    // Switched off, the synthesiser gets the pedal that is down before the block's own events.
    rig.arp.enabled = false;
    rig.arp.resetPending = 1;
    // Of the pedals, only channel 2's is down, so one controller 64 at 127 is sent on channel 2.
    auto out = rig.run (512, {keyDown (2100, 50)});
    std::vector<juce::MidiMessage> pedals;
    for (const auto& e : out)
        if (e.message.isControllerOfType (64))
            pedals.push_back (e.message);
    ASSERT_EQ (pedals.size(), 1u);
    EXPECT_EQ (pedals[0].getChannel(), 2);
    EXPECT_EQ (pedals[0].getControllerValue(), 127);

    // Switched on again, it takes the pedal back: the synthesiser's goes up after the burst.
    rig.arp.enabled = true;
    rig.arp.resetPending = 1;
    out = rig.run (512);
    // Sixteen all-notes-off messages, then channel 2's pedal up as the last event.
    ASSERT_EQ (out.size(), 17u);
    EXPECT_EQ (countControllers (out, 123), 16);
    EXPECT_TRUE (out.back().message.isControllerOfType (64));
    EXPECT_EQ (out.back().message.getChannel(), 2);
    EXPECT_EQ (out.back().message.getControllerValue(), 0);
}

TEST (ArpEngine, ABlockOfNoSamplesKeepsItsKeys)
{
    Rig rig;
    rig.fill (firstBar);

    // A note-on in a block of no samples is still taken in as a held key.
    rig.runEmptyBlock ({juce::MidiMessage::noteOn (1, 62, (juce::uint8) 90)});
    EXPECT_EQ (rig.arp.heldNoteCount.load(), 1);
    // The stored key plays at once, at the first sample of the next block.
    auto ons = noteOnsOf (rig.run (512));
    ASSERT_EQ (ons.size(), 1u);
    EXPECT_EQ (ons[0].sample, 0);
    EXPECT_EQ (ons[0].message.getNoteNumber(), 62);

    // The note-off is taken in while the pitch wheel passes on, even with no samples.
    const auto passed =
        rig.runEmptyBlock ({juce::MidiMessage::noteOff (1, 62), juce::MidiMessage::pitchWheel (1, 9000)});
    EXPECT_EQ (rig.arp.heldNoteCount.load(), 0);
    ASSERT_EQ (passed.size(), 1u);
    EXPECT_TRUE (passed[0].message.isPitchWheel());
    EXPECT_TRUE (noteOnsOf (rig.run (12000)).empty());
}

TEST (ArpEngine, QueuedNoteOffsArriveAcrossTheThirtyTwoBitBoundary)
{
    Rig rig;
    rig.fill (firstBar);
    // The counter starts 1000 samples below the largest 32-bit value, so the run crosses it.
    rig.arp.sampleCounter = std::numeric_limits<juce::int32>::max() - 1000;
    const auto out = rig.run (12000, {keyDown (0, 60)});
    const auto ons = noteOnsOf (out);
    const auto offs = noteOffsOf (out, 60);
    ASSERT_EQ (ons.size(), 3u);
    // Only the first two notes are checked: the third starts at 11025, and its off at 16535 lies
    // past this 12000-sample run.
    for (size_t k = 0; k < 2; ++k)
    {
        const auto& on = ons[k];
        const auto* off = firstAtOrAfter (offs, on.sample + 1);
        ASSERT_NE (off, nullptr);
        EXPECT_EQ (off->sample - on.sample, 5510);
    }
}

TEST (ArpEngine, OtherEventsPassAtTheirPositions)
{
    Rig rig;
    const auto out = rig.run (512, {keyDown (10, 60),
                                    {100, juce::MidiMessage::pitchWheel (2, 9000)},
                                    {200, juce::MidiMessage::controllerEvent (1, 1, 64)}});
    // With no filled cell the key is taken in and plays nothing; only the other two events come
    // out, at their own samples.
    ASSERT_EQ (out.size(), 2u); // no cell: the key plays nothing
    EXPECT_TRUE (out[0].message.isPitchWheel());
    EXPECT_EQ (out[0].sample, 100);
    EXPECT_TRUE (out[1].message.isControllerOfType (1));
    EXPECT_EQ (out[1].sample, 200);
}

TEST (ArpEngine, ModulationLanesMoveTheirSourcesAtEachStep)
{
    Rig rig;
    // Lanes 0 and 1 feed modulation sources 0 and 1, one value per step.
    rig.arp.modulationDataTree.getChild (0).setProperty ("step0", 0.25, nullptr);
    rig.arp.modulationDataTree.getChild (0).setProperty ("step1", 0.75, nullptr);
    rig.arp.modulationDataTree.getChild (1).setProperty ("step1", 0.5, nullptr);
    auto& first = *rig.arp.modulationSources[0];
    auto& second = *rig.arp.modulationSources[1];
    float value = -1.0f;

    rig.run (512, {keyDown (0, 60)});
    // renderBlock writes the value of the step being played, here step 0.
    first.renderBlock (&value, 0, 1);
    EXPECT_FLOAT_EQ (value, 0.25f);

    // The run ends at 6012, past step 1's start at 5512.5, so both sources now give step 1's
    // values.
    rig.run (5500); // past step 1
    first.renderBlock (&value, 0, 1);
    EXPECT_FLOAT_EQ (value, 0.75f);
    second.renderBlock (&value, 0, 1);
    EXPECT_FLOAT_EQ (value, 0.5f);
}
