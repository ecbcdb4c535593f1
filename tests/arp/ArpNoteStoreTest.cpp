#include "arp/ArpNoteStore.h"
#include "support/HangGuard.h"

#include <gtest/gtest.h>

namespace
{
int filledCells (const ArpNoteStore& store)
{
    int n = 0;
    for (int s = 0; s < ArpNoteStore::numSteps; ++s)
        for (int c = 0; c < ArpNoteStore::numOctaves; ++c)
            for (int r = 0; r < ArpNoteStore::numRows; ++r)
                n += store.cell (s, c, r) != 0 ? 1 : 0;
    return n;
}

juce::String entriesText (const ArpNoteStore& store)
{
    juce::StringArray texts;
    for (const auto& e : store.noteEntries)
        texts.add (e["step"].toString() + "/" + e["pitch"].toString() + "/" + e["octave"].toString() + "/" +
                   e["length"].toString());
    return texts.joinIntoString (" ");
}
} // namespace

TEST (ArpNoteStore, OneEntryPerCellAndNothingOutsideTheGrid)
{
    ArpNoteStore store;
    EXPECT_TRUE (addArpNoteEntry (store, 5, 2, -1, 1));
    EXPECT_TRUE (addArpNoteEntry (store, 5, 2, -1, 3)); // the same cell: its length changes
    EXPECT_EQ (entriesText (store), "5/2/-1/3");
    EXPECT_EQ (store.cell (5, 0, 2), 3);

    // clang-format off
    const int outside[][4] = {
        {64, 0, 0, 1}, {-1, 0, 0, 1}, {0, 6, 0, 1}, {0, -1, 0, 1}, {0, 0, 2, 1}, {0, 0, -2, 1}, {0, 0, 0, 0},
    };
    // clang-format on
    for (const auto& c : outside)
        EXPECT_FALSE (addArpNoteEntry (store, c[0], c[1], c[2], c[3])) << c[0] << " " << c[1] << " " << c[2];
    EXPECT_TRUE (addArpNoteEntry (store, 63, 5, 1, 1000)); // a length is limited to the whole sequence
    EXPECT_EQ (store.cell (63, 2, 5), 64);
    EXPECT_EQ (store.noteEntries.getNumChildren(), 2);
    EXPECT_EQ (filledCells (store), 2);

    removeArpNoteEntry (store, 5, 2, -1);
    EXPECT_EQ (store.cell (5, 0, 2), 0);
    EXPECT_EQ (entriesText (store), "63/5/1/64");
}

TEST (ArpNoteStore, RangeRemovalTakesACountOfSteps)
{
    ArpNoteStore store;
    for (int s : {7, 8, 15, 16})
        addArpNoteEntry (store, s, 0, 0, 1);
    removeArpNoteEntriesInStepRange (store, 8, 8);
    EXPECT_EQ (entriesText (store), "7/0/0/1 16/0/0/1");
    EXPECT_EQ (store.cell (8, 1, 0), 0);
    EXPECT_EQ (store.cell (15, 1, 0), 0);
    EXPECT_EQ (store.cell (16, 1, 0), 1);
}

TEST (ArpNoteStore, StoredEntriesAreCheckedBeforeTheyReachTheGrid)
{
    ArpNoteStore store;
    addArpNoteEntry (store, 40, 1, 0, 2); // replaced by what is read

    const auto stored = juce::parseXML (R"(<NoteEntries>
        <note step="0" pitch="0" octave="0" length="1"/>
        <note step="3" pitch="5" octave="-1" length="2"/>
        <note step="0" pitch="0" octave="0" length="4"/>
        <note step="64" pitch="0" octave="0" length="1"/>
        <note step="-1" pitch="0" octave="0" length="1"/>
        <note step="1" pitch="6" octave="0" length="1"/>
        <note step="1" pitch="0" octave="2" length="1"/>
        <note step="1" pitch="0" octave="-2" length="1"/>
        <note step="2" pitch="0" octave="0" length="0"/>
        <note step="2" pitch="1" octave="0" length="-3"/>
        <note step="4" pitch="0" octave="0" length="99999999999"/>
        <note step="nan" pitch="0" octave="0" length="1"/>
        <note step="4294967301" pitch="0" octave="0" length="1"/>
        <note step="6" pitch="2"/>
        <other step="9" pitch="0" octave="1" length="1"/>
    </NoteEntries>)");
    ASSERT_NE (stored, nullptr);
    readArpNoteEntries (store, stored.get());

    // Read from the last to the first; the later of two entries for a cell wins; a missing
    // attribute reads 0, so the entry without a length is dropped.
    EXPECT_EQ (entriesText (store), "9/0/1/1 4/0/0/64 0/0/0/4 3/5/-1/2");
    EXPECT_EQ (store.cell (0, 1, 0), 4);
    EXPECT_EQ (store.cell (40, 1, 1), 0);
    EXPECT_EQ (filledCells (store), 4);

    readArpNoteEntries (store, nullptr); // no entries: an empty pattern
    EXPECT_EQ (store.noteEntries.getNumChildren(), 0);
    EXPECT_EQ (filledCells (store), 0);
}

TEST (ArpNoteStore, HalfAMillionStoredEntriesAreWalkedOnceAndOneEntryACellIsKept)
{
    // A host state of 2 MB holds this many: each cell named over and over, with empty entries
    // between. Built from the end, as prepending is what costs nothing here.
    constexpr int numEntries = 500000;
    constexpr int numCells = ArpNoteStore::numSteps * ArpNoteStore::numOctaves * ArpNoteStore::numRows;
    juce::XmlElement stored ("NoteEntries");
    for (int i = numEntries; --i >= 0;)
    {
        auto* entry = new juce::XmlElement (i % 2 == 0 ? "note" : "n");
        if (i % 2 == 0)
        {
            const int cell = (i / 2) % numCells;
            entry->setAttribute ("step", cell / (ArpNoteStore::numOctaves * ArpNoteStore::numRows));
            entry->setAttribute ("octave", (cell / ArpNoteStore::numRows) % ArpNoteStore::numOctaves - 1);
            entry->setAttribute ("pitch", cell % ArpNoteStore::numRows);
            entry->setAttribute ("length", 1 + i % 5);
        }
        stored.prependChildElement (entry);
    }

    ArpNoteStore store;
    {
        const HangGuard guard ("reading half a million arpeggiator entries", std::chrono::seconds (120));
        readArpNoteEntries (store, &stored);
    }

    // One entry a cell: the file's last for it, the last read first.
    ASSERT_EQ (store.noteEntries.getNumChildren(), numCells);
    EXPECT_EQ (filledCells (store), numCells);
    for (int k = 0; k < numCells; ++k)
    {
        const int i = numEntries - 2 - 2 * k; // the last entries of the file, from its end
        const int cell = (i / 2) % numCells;
        const int step = cell / (ArpNoteStore::numOctaves * ArpNoteStore::numRows);
        const int octave = (cell / ArpNoteStore::numRows) % ArpNoteStore::numOctaves - 1;
        const int pitch = cell % ArpNoteStore::numRows;
        const auto entry = store.noteEntries.getChild (k);
        ASSERT_TRUE (arpNoteEntryMatches (entry, step, pitch, octave)) << k;
        EXPECT_EQ ((int) entry["length"], 1 + i % 5) << k;
        EXPECT_EQ (store.cell (step, octave + 1, pitch), 1 + i % 5) << k;
    }
}
