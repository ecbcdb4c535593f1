/*
 * Covers how arpeggiator presets are written, read back and listed, each test inside its own
 * temporary data root with a sequencer owned by a test processor. A load always records the file
 * as the current preset, even when it fails. A failed load leaves the note grid as it was. Listing
 * must end on link cycles, pipes, devices and deep chains, so the slow cases run under a HangGuard
 * that reports a hang instead of stalling the run.
 */
#include "arp/ArpPresetFiles.h"
#include "arp/ArpSequencer.h"
#include "core/XmlReader.h"
#include "support/HangGuard.h"
#include "support/HostileFiles.h"
#include "support/MessageLoop.h"
#include "support/TempDataRoots.h"
#include "support/TestProcessor.h"
#include "support/WriteFailures.h"

#include <gtest/gtest.h>

#include <unistd.h>

// The tests of this file and their helpers, apart from other files' in a batch.
namespace ArpPresetFilesTests
{

namespace
{
// A processor and the sequencer built on it; owner is declared first, so it is built before arp
// and destroyed after it.
struct Sequencer
{
    TestProcessor owner;
    ArpSequencer arp{owner};
};

// Counts change broadcasts, so a test can pump the message loop until the expected number has
// arrived.
struct ChangeCounter : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};

// Flattens a listing into comma-separated names, a folder as its name followed by its children in
// brackets, by recursion; a folder Bass holding X and a folder Deep with Y gives
// "Bass[Deep[Y],X]".
juce::String describe (const std::vector<ArpPresetFiles::Entry>& entries)
{
    juce::StringArray texts;
    for (const auto& e : entries)
        texts.add (e.isFolder ? e.name + "[" + describe (e.children) + "]" : e.name);
    return texts.joinIntoString (",");
}
} // namespace

TEST (ArpPresetFiles, APresetSavedLoadsIntoAnotherSequencer)
{
    TempDataRoots roots;
    // Two sequencers, so the one that loads starts from an empty grid and any cell it shows can
    // only have come from the file.
    Sequencer first, second;
    addArpNoteEntry (first.arp.noteStore, 3, 4, 1, 2);
    first.arp.holdParameter->setValueNotifyingHost (1.0f);
    const auto folder = roots.folder().getChildFile ("Arp Presets");
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("Pulse.xml");

    ASSERT_TRUE (ArpPresetFiles::save (first.arp, file));
    EXPECT_EQ (first.arp.presetFile, juce::File()); // saving does not change the current preset
    const auto text = file.loadFileAsString();
    // The saved text starts with the XML declaration, a blank line and the root tag, all with CRLF
    // line ends.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<DIZi2Ziz>\r\n"))
        << text;

    ChangeCounter changes;
    second.arp.stateBroadcaster.addChangeListener (&changes);
    // A locked preset does not stop an explicit load.
    second.arp.presetLocked = true; // a preset chosen by hand loads all the same
    EXPECT_TRUE (ArpPresetFiles::load (second.arp, file));
    EXPECT_EQ (second.arp.presetFile, file);
    // The grid's octave index is octave + 1, so the entry saved with octave 1 is read at column 2.
    EXPECT_EQ (second.arp.noteStore.cell (3, 2, 4), 2);
    EXPECT_TRUE (second.arp.holdParameter->isOn());
    // The load's change notice is delivered on the message thread, so the loop is pumped until
    // exactly one has been counted.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return changes.count == 1; }));
    second.arp.stateBroadcaster.removeChangeListener (&changes);
}

TEST (ArpPresetFiles, AFileThatIsNoPresetChangesOnlyTheName)
{
    TempDataRoots roots;
    Sequencer s;
    addArpNoteEntry (s.arp.noteStore, 0, 0, 0, 1);
    const auto foreign = roots.folder().getChildFile ("Foreign.xml");
    ASSERT_TRUE (foreign.replaceWithText ("<ArpPreset><NoteEntries/></ArpPreset>"));
    const auto broken = roots.folder().getChildFile ("Broken.xml");
    ASSERT_TRUE (broken.replaceWithText ("<DIZi2Ziz><NoteEntries>"));

    // Three failures: a root tag the reader refuses, XML cut short, and a file that does not
    // exist; the entry at octave 0 (column 1) must survive each one.
    for (const auto& file : {foreign, broken, roots.folder().getChildFile ("Missing.xml")})
    {
        EXPECT_FALSE (ArpPresetFiles::load (s.arp, file)) << file.getFileName();
        EXPECT_EQ (s.arp.presetFile, file);
        EXPECT_EQ (s.arp.noteStore.cell (0, 1, 0), 1);
    }
}

TEST (ArpPresetFiles, TheRootTagIsComparedWithItsLetterCase)
{
    TempDataRoots roots;
    Sequencer source;
    addArpNoteEntry (source.arp.noteStore, 2, 5, 0, 3);
    const auto saved = roots.folder().getChildFile ("Saved.xml");
    ASSERT_TRUE (ArpPresetFiles::save (source.arp, saved)); // as the factory patterns are written
    const auto text = saved.loadFileAsString();

    // clang-format off
    struct Case { const char* tag; bool loads; };
    // Only the tag written exactly as save writes it loads; a change of letter case in any
    // character refuses the file.
    const Case cases[] = {{"DIZi2Ziz", true}, {"dizi2ziz", false}, {"DIZI2ZIZ", false}, {"Dizi2ziz", false}};
    // clang-format on
    for (const auto& c : cases)
    {
        const auto file = roots.folder().getChildFile (juce::String (c.tag) + "-case.xml");
        // replace changes the opening and the closing tag together, so each file stays well-formed
        // XML.
        ASSERT_TRUE (file.replaceWithText (text.replace ("DIZi2Ziz", c.tag)));
        Sequencer s;
        EXPECT_EQ (ArpPresetFiles::load (s.arp, file), c.loads) << c.tag;
        // Step 2, octave 0, pitch 5, length 3 as added above; a refused file leaves the fresh grid
        // empty.
        EXPECT_EQ (s.arp.noteStore.cell (2, 1, 5), c.loads ? 3 : 0) << c.tag;
        EXPECT_EQ (s.arp.presetFile, file) << c.tag;
    }
}

TEST (ArpPresetFiles, AFailedWriteIsNotReportedAsSaved)
{
    TempDataRoots roots;
    Sequencer s;
    const auto notAFolder = roots.folder().getChildFile ("plain");
    ASSERT_TRUE (notAFolder.replaceWithText ("x"));
    // A missing folder on the way is made; one this user may not write is not.
    const auto readOnly = roots.folder().getChildFile ("Read Only");
    ASSERT_TRUE (WriteFailures::makeReadOnly (readOnly));
    // One target lies in a folder that cannot be written, the other under a plain file standing
    // where a folder should be; neither save may report success or leave a file behind.
    for (const auto& target : {readOnly.getChildFile ("A.xml"), notAFolder.getChildFile ("A.xml")})
    {
        const WriteFailures::UnprivilegedAccess normalUser;
        EXPECT_FALSE (ArpPresetFiles::save (s.arp, target)) << target.getFullPathName();
        EXPECT_FALSE (target.existsAsFile());
    }
    // The missing intermediate folder is created, so the save succeeds.
    EXPECT_TRUE (ArpPresetFiles::save (s.arp, roots.folder().getChildFile ("No Such Folder/A.xml")));
}

TEST (ArpPresetFiles, TheListingSortsNaturallyAndSurvivesLinkCycles)
{
    TempDataRoots roots;
    const auto folder = roots.folder().getChildFile ("Arp Presets");
    // notes.txt is left out and LOUD.XML kept, so the extension is matched without regard to case.
    // Shown names drop the extension and begin with a capital, and A2 sorts before A10.
    for (const auto* name :
         {"b.xml", "A10.xml", "a2.xml", "notes.txt", "LOUD.XML", "Bass/x.xml", "Bass/Deep/y.xml"})
        ASSERT_TRUE (folder.getChildFile (name).create());
    ASSERT_TRUE (folder.getChildFile ("Empty").createDirectory());
    // A link back up the tree, and one to a sibling: one folder under two names, listed once.
    ASSERT_EQ (symlink (folder.getFullPathName().toRawUTF8(),
                        folder.getChildFile ("Bass/Deep/Up").getFullPathName().toRawUTF8()),
               0);
    // Bass is reachable both as itself and as Zed; the listing must hold it once under either
    // name, which is why two results are accepted below. The link named Up must not appear inside
    // Deep.
    ASSERT_EQ (symlink (folder.getChildFile ("Bass").getFullPathName().toRawUTF8(),
                        folder.getChildFile ("Zed").getFullPathName().toRawUTF8()),
               0);
    // Nothing but plain files is listed: reading a pipe waits for a writer, a device never ends.
    ASSERT_TRUE (HostileFiles::fifo (folder.getChildFile ("Pipe.xml")));
    // A named pipe and a link to a device must not be listed, because reading them would block or
    // never end.
    ASSERT_TRUE (HostileFiles::linkToDevZero (folder.getChildFile ("Zero.xml")));

    const auto entries = ArpPresetFiles::list (folder);
    const auto listing = describe (entries);
    EXPECT_TRUE (listing == "A2,A10,B,Bass[Deep[Y],X],Empty[],LOUD" ||
                 listing == "A2,A10,B,Empty[],LOUD,Zed[Deep[Y],X]")
        << listing;
    ASSERT_EQ (entries.size(), 6u);
    // Names are capitalised for display, but each entry's file still points at the real file on
    // disk.
    EXPECT_EQ (entries[0].file, folder.getChildFile ("a2.xml"));

    // Deeper than the bound is left out.
    auto deep = folder.getChildFile ("Empty");
    // A chain of maxFolderDepth + 3 folders under Empty, with z.xml at the bottom, so the chain
    // goes past the bound.
    for (int level = 0; level < ArpPresetFiles::maxFolderDepth + 3; ++level)
        deep = deep.getChildFile ("d");
    ASSERT_TRUE (deep.getChildFile ("z.xml").create());
    const auto listed = ArpPresetFiles::list (folder);
    const auto empty =
        std::find_if (listed.begin(), listed.end(), [] (const auto& e) { return e.name == "Empty"; });
    ASSERT_NE (empty, listed.end());
    int folders = 0; // listed along the chain, "Empty" included
    // Follows the first child down the chain, counting Empty as well; the count stops where the
    // listing was cut, so z.xml never appears.
    for (const auto* level = &*empty;; level = &level->children[0])
    {
        ++folders;
        if (level->children.empty())
            break;
    }
    EXPECT_EQ (folders, ArpPresetFiles::maxFolderDepth);
}

TEST (ArpPresetFiles, LinksBackUpAndADeepChainAreListedInBoundedTime)
{
    TempDataRoots roots;
    const auto folder = roots.folder().getChildFile ("Arp Presets");
    const auto pack = folder.getChildFile ("pack");
    // A folder whose links lead back up the tree, plus a chain 1000 folders deep; both must be
    // listed in bounded time.
    ASSERT_TRUE (HostileFiles::linksBackUp (pack));
    ASSERT_TRUE (pack.getChildFile ("p.xml").create());
    ASSERT_NE (HostileFiles::deepChain (folder.getChildFile ("chain"), 1000), juce::File());

    const HangGuard guard ("listing arpeggiator presets over links and a deep chain",
                           std::chrono::seconds (60));
    const auto listing = describe (ArpPresetFiles::list (folder));
    // The chain is cut at the same depth bound as above, eight folders counted from chain. The
    // links in pack are not followed, so it shows only P.
    EXPECT_EQ (listing, "chain[d[d[d[d[d[d[d[]]]]]]]],pack[P]");
}

TEST (ArpPresetFiles, APresetOfFiftyThousandEntriesLoadsInOnePass)
{
    TempDataRoots roots;
    const auto folder = roots.folder().getChildFile (ArpPresetFiles::folderName);
    ASSERT_TRUE (folder.createDirectory());
    constexpr int numCells = ArpNoteStore::numSteps * ArpNoteStore::numOctaves * ArpNoteStore::numRows;
    // Writes a preset of numEntries notes that run through every cell in turn, splitting the cell
    // index into step, pitch and octave as the store tests do; once numEntries passes the number
    // of cells, cells repeat.
    const auto presetOf = [&] (int numEntries, const char* name) {
        std::string text ("<DIZi2Ziz><NoteEntries>");
        for (int i = 0; i < numEntries; ++i)
        {
            const int cell = i % numCells;
            text += "<note step=\"" +
                    std::to_string (cell / (ArpNoteStore::numOctaves * ArpNoteStore::numRows)) +
                    "\" pitch=\"" + std::to_string (cell % ArpNoteStore::numRows) + "\" octave=\"" +
                    std::to_string ((cell / ArpNoteStore::numRows) % ArpNoteStore::numOctaves - 1) +
                    "\" length=\"1\"/>";
        }
        text += "</NoteEntries></DIZi2Ziz>";
        const auto file = folder.getChildFile (name);
        EXPECT_TRUE (file.replaceWithData (text.data(), text.size()));
        return file;
    };

    Sequencer s;
    {
        const HangGuard guard ("an arpeggiator preset of 50,000 entries", std::chrono::seconds (120));
        EXPECT_TRUE (ArpPresetFiles::load (s.arp, presetOf (50000, "Long.xml")));
    }
    // The repeated cells collapse, one entry per cell, so the count is numCells rather than 50000.
    EXPECT_EQ (s.arp.noteStore.noteEntries.getNumChildren(), numCells); // one entry a cell

    // Past the reader's bound the file is refused as a damaged one is: the pattern stays.
    const auto tooLong = presetOf (XmlReader::maxElements, "Too Long.xml");
    EXPECT_FALSE (ArpPresetFiles::load (s.arp, tooLong));
    // As with the damaged files, the name changes while the pattern loaded from Long.xml stays.
    EXPECT_EQ (s.arp.presetFile, tooLong);
    EXPECT_EQ (s.arp.noteStore.noteEntries.getNumChildren(), numCells);
}
} // namespace ArpPresetFilesTests
