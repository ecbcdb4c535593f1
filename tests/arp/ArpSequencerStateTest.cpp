/*
 * Checks how ArpSequencer writes its state to XML and reads it back. It covers the child order and
 * defaults of a fresh sequencer, a full round trip between two sequencers, clamping or dropping of
 * bad values, matching of modulation rows by position, and the preset lock. Each test creates a
 * TempDataRoots before any sequencer. The helpers write state into a new root element and set
 * parameters from plain units.
 */
#include "arp/ArpSequencer.h"
#include "support/TempDataRoots.h"
#include "support/TestProcessor.h"

#include <gtest/gtest.h>

// The tests of this file and their helpers, apart from other files' in a batch.
namespace ArpSequencerStateTests
{

namespace
{
// The owner is declared first, so it is constructed before arp and destroyed after it, because arp
// is built on it.
struct Sequencer
{
    TestProcessor owner;
    ArpSequencer arp{owner};
};

// The root's tag is arbitrary, since the tests look only at its children or hand the element back
// to readState whole.
std::unique_ptr<juce::XmlElement> stateOf (const ArpSequencer& arp)
{
    auto root = std::make_unique<juce::XmlElement> ("DIZi2Ziz");
    arp.writeState (*root);
    return root;
}

// Converts the plain value into the parameter's 0 to 1 range before setting it.
void setPlain (PluginParameter* p, float plain)
{
    p->setValueNotifyingHost (p->convertTo0to1 (plain));
}
} // namespace

TEST (ArpSequencerState, AFreshSequencerWritesItsDefaults)
{
    TempDataRoots roots;
    Sequencer s;
    const auto state = stateOf (s.arp);

    juce::StringArray tags;
    for (const auto* child : state->getChildIterator())
        tags.add (child->getTagName());
    // Children are written in a fixed order: preset, notes, parameters, then modulation rows.
    EXPECT_EQ (tags.joinIntoString (","), "ArpPreset,NoteEntries,Parameters,modulationDataTree");
    // The "missing" fallback shows that the attribute is present but empty when no preset file is
    // set.
    EXPECT_EQ (state->getChildByName ("ArpPreset")->getStringAttribute ("PresetFile", "missing"), "");
    EXPECT_EQ (state->getChildByName ("NoteEntries")->getNumChildElements(), 0);
    EXPECT_EQ (
        state->getChildByName ("Parameters")
            ->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
        R"(<Parameters arp_seq_length="16.0" arp_retrigger="0.0" arp_note_order="0.0" arp_host_sync="1.0" )"
        R"(arp_gate_length="1.0" arp_hold="0.0" arp_bpm="120.0" arp_beat_value="10.0" arp_swing="50.0"/>)");
    const auto* lanes = state->getChildByName ("modulationDataTree");
    ASSERT_EQ (lanes->getNumChildElements(), 3);
    // Checking step63 shows that the last of the 64 steps is written too.
    EXPECT_EQ (lanes->getChildElement (2)->getStringAttribute ("step63"), "0.787401556968689");
}

TEST (ArpSequencerState, AWrittenStateReadsBackWhole)
{
    TempDataRoots roots;
    Sequencer first, second;
    addArpNoteEntry (first.arp.noteStore, 0, 0, 0, 1);
    addArpNoteEntry (first.arp.noteStore, 17, 5, 1, 3);
    first.arp.modulationDataTree.getChild (1).setProperty ("step9", 0.625, nullptr);
    first.arp.modulationDataTree.getChild (2).setProperty ("step63", 0.25, nullptr);
    setPlain (first.arp.sequenceLengthParameter, 24.0f);
    setPlain (first.arp.swingParameter, 66.0f);
    setPlain (first.arp.noteOrderParameter, 3.0f);
    // The preset path is written relative to presetsFolder, so only the subpath appears in the
    // state.
    first.arp.presetFile = first.arp.presetsFolder.getChildFile ("Bass/Walk.xml");

    const auto written = stateOf (first.arp);
    EXPECT_EQ (written->getChildByName ("ArpPreset")->getStringAttribute ("PresetFile"), "Bass/Walk.xml");
    // Passing false means the read is not forced, and this sequencer is unlocked, so the state
    // applies anyway.
    second.arp.readState (*written, false);

    // cell takes step, column and row, where the column is one more than the index given to
    // addArpNoteEntry. For example, entry (17, 5, 1, 3) lands at cell (17, 2, 5) with length 3.
    EXPECT_EQ (second.arp.noteStore.cell (17, 2, 5), 3);
    EXPECT_EQ (second.arp.noteStore.cell (0, 1, 0), 1);
    EXPECT_EQ ((int) second.arp.noteStore.noteEntries.getChild (0)["step"], 17); // reverse order
    // The first two rows feed modulationSources and the third feeds stepVelocities, so edits made
    // before writing reach the second sequencer's step lists.
    EXPECT_FLOAT_EQ (second.arp.modulationSources[1]->stepValues[9], 0.625f);
    EXPECT_FLOAT_EQ (second.arp.stepVelocities[63], 0.25f);
    EXPECT_EQ (second.arp.sequenceLengthParameter->getIntValue(), 24);
    EXPECT_FLOAT_EQ (second.arp.swingParameter->getPlainValue(), 66.0f);
    EXPECT_EQ (second.arp.noteOrderParameter->getIntValue(), 3);
    EXPECT_EQ (second.arp.resetPending.load(), 1); // the next block ends the old notes

    // Writing the restored sequencer again gives rows and parameters equivalent to the first
    // write, so a read neither loses nor reshapes them.
    const auto again = stateOf (second.arp);
    EXPECT_TRUE (again->getChildByName ("modulationDataTree")
                     ->isEquivalentTo (written->getChildByName ("modulationDataTree"), false));
    EXPECT_TRUE (
        again->getChildByName ("Parameters")->isEquivalentTo (written->getChildByName ("Parameters"), false));
}

TEST (ArpSequencerState, OutOfRangeValuesStayOutOfTheEngine)
{
    TempDataRoots roots;
    Sequencer s;
    const auto state = juce::parseXML (R"(<DIZi2Ziz>
        <NoteEntries><note step="70" pitch="0" octave="0" length="1"/><note step="2" pitch="1" octave="3" length="1"/>
            <note step="5" pitch="2" octave="1" length="2"/></NoteEntries>
        <Parameters arp_seq_length="500" arp_swing="nan" arp_bpm="-4" arp_beat_value="99" unknown="3"/>
        <modulationDataTree>
            <modData0 step0="0.5" step64="0.9" step1000000000000="0.9" step-3="0.9" step4="inf"/>
            <modData1 step5="7"/>
            <velocityData step1="-2"/>
            <extra step2="0.3"/>
        </modulationDataTree>
    </DIZi2Ziz>)");
    ASSERT_NE (state, nullptr);
    s.arp.readState (*state, false);

    // Two of the three entries are dropped on read. The one kept lands at cell (5, 2, 2), because
    // octave 1 becomes column 2.
    EXPECT_EQ (s.arp.noteStore.noteEntries.getNumChildren(), 1);
    EXPECT_EQ (s.arp.noteStore.cell (5, 2, 2), 2);
    // Values are clamped into each parameter's range: length 500 becomes 64, bpm -4 becomes 20,
    // and beat value 99 becomes 20. The unknown attribute is ignored.
    EXPECT_EQ (s.arp.sequenceLengthParameter->getIntValue(), 64);
    EXPECT_FLOAT_EQ (s.arp.swingParameter->getPlainValue(), 50.0f); // "nan" is skipped
    EXPECT_FLOAT_EQ (s.arp.bpmParameter->getPlainValue(), 20.0f);
    EXPECT_EQ (s.arp.beatValueParameter->getIntValue(), 20);

    const auto row0 = s.arp.modulationDataTree.getChild (0);
    // step64 and the huge and negative steps are dropped. The "inf" at step4 is kept as a property
    // but stored as 0.
    EXPECT_EQ (row0.getNumProperties(), 2); // step0 and step4; nothing past the 64 steps
    EXPECT_DOUBLE_EQ ((double) row0["step4"], 0.0);
    EXPECT_FLOAT_EQ (s.arp.modulationSources[0]->stepValues[0], 0.5f);
    // Lane values are clamped to 0..1, so 7 reads as 1 and the velocity -2 reads as 0.
    EXPECT_FLOAT_EQ (s.arp.modulationSources[1]->stepValues[5], 1.0f); // lanes run from 0 to 1
    EXPECT_FLOAT_EQ (s.arp.stepVelocities[1], 0.0f);
    // Bad steps never grow either step list past 64.
    for (const auto* list : {&s.arp.modulationSources[0]->stepValues, &s.arp.stepVelocities})
        EXPECT_EQ (list->size(), 64);
    // A fourth stored row is not added to the document.
    EXPECT_EQ (s.arp.modulationDataTree.getNumChildren(), 3);
}

TEST (ArpSequencerState, LanesMatchTheStoredRowsByPosition)
{
    TempDataRoots roots;
    Sequencer s;
    s.arp.modulationDataTree.getChild (1).setProperty ("step3", 0.5, nullptr);

    // A single stored row replaces the first lane whatever its tag, and any row the state lacks is
    // reset.
    const auto one =
        juce::parseXML (R"(<R><modulationDataTree><anything step0="0.25"/></modulationDataTree></R>)");
    s.arp.readState (*one, false);
    EXPECT_FLOAT_EQ (s.arp.modulationSources[0]->stepValues[0], 0.25f);
    EXPECT_FLOAT_EQ (s.arp.modulationSources[0]->stepValues[1], 0.0f); // missing: removed, so 0
    EXPECT_FLOAT_EQ (s.arp.modulationSources[1]->stepValues[3], 0.0f); // back to its start
    // The velocity row is absent from this state, so it returns to its default.
    EXPECT_FLOAT_EQ (s.arp.stepVelocities[7], ArpSequencer::defaultStepVelocity);

    const auto three =
        juce::parseXML (R"(<R><modulationDataTree><a/><b/><c step6="1"/></modulationDataTree></R>)");
    s.arp.readState (*three, false);
    EXPECT_FLOAT_EQ (s.arp.stepVelocities[6], 1.0f);
    EXPECT_FLOAT_EQ (s.arp.stepVelocities[7], 0.0f); // not back to 100/127
}

TEST (ArpSequencerState, ALockedSequencerKeepsItsStateUnlessForced)
{
    TempDataRoots roots;
    Sequencer s;
    addArpNoteEntry (s.arp.noteStore, 1, 1, 0, 1);
    s.arp.presetLocked = true;

    // This state would clear the notes and turn hold on.
    const auto empty = juce::parseXML ("<R><NoteEntries/><Parameters arp_hold=\"1\"/></R>");
    // The sequencer is locked and the read is not forced, so notes, hold and the reset flag are
    // all left untouched.
    s.arp.readState (*empty, false);
    EXPECT_EQ (s.arp.noteStore.cell (1, 1, 1), 1);
    EXPECT_FALSE (s.arp.holdParameter->isOn());
    EXPECT_EQ (s.arp.resetPending.load(), 0);

    // A forced read applies the same state despite the lock, clearing the entry and turning hold
    // on.
    s.arp.readState (*empty, true);
    EXPECT_EQ (s.arp.noteStore.cell (1, 1, 1), 0);
    EXPECT_TRUE (s.arp.holdParameter->isOn());
}
} // namespace ArpSequencerStateTests
