/*
 * Exercises the matrix document, a value tree of connection rows with seven properties each. It
 * tests filling, appending and searching rows, and restoring the rows from a saved state element,
 * which cuts, pads and drops hidden rows. It also covers the fixed list of section names, the
 * destination menu grouped into sub-menus and rebuilt when a text changes, and keeping one source
 * or destination per name. stateWithRows builds stored rows whose sources are numbered. entriesOf
 * flattens the menu into "section/text" paths so each entry can be compared.
 */
#include "synth/modulation/MatrixTree.h"
#include "core/RyxModulationSourceValue.h"

#include <gtest/gtest.h>

// The tests of this file and their helpers, apart from other files' in a batch.
namespace MatrixTreeTests
{

namespace
{
using IDs = MatrixTree::IDs;

/** A state element holding a "ModMatrix" document with the given rows (source, dest, hidden). */
std::unique_ptr<juce::XmlElement> stateWithRows (int numRows, std::initializer_list<int> hiddenRows = {})
{
    // The matrix element sits inside an outer state element, and restoreFromXml looks for it
    // there. With no such child, the rows stay as they were, as a later test shows.
    auto state = std::make_unique<juce::XmlElement> ("RYX2");
    auto* doc = state->createNewChildElement (MatrixTree::modMatrixType);
    for (int i = 0; i < numRows; ++i)
    {
        // A stored row carries only source, dest and depth, plus hidden when asked, so three
        // visible properties against a default row's seven tells stored rows from padding.
        auto* row = doc->createNewChildElement ("connection");
        // Row i gets source "Si" and dest "Di", so a restored row's source tells which stored row
        // it came from.
        row->setAttribute ("source", "S" + juce::String (i));
        row->setAttribute ("dest", "D" + juce::String (i));
        row->setAttribute ("depth", 0.5);
        if (std::find (hiddenRows.begin(), hiddenRows.end(), i) != hiddenRows.end())
            row->setAttribute ("hidden", "1");
    }
    return state;
}

struct Destination : RyxModulationDestination
{
    explicit Destination (const juce::String& text) : RyxModulationDestination (text, text, false) {}
};

/** The menu's entries, sub-menus flattened, as "section/text" with id and enabled state. */
struct Entry
{
    juce::String path;
    int id;
    bool enabled;
};

// Recurses into each sub-menu with its text as the section. Top-level items get an empty section,
// so their paths begin with "/".
std::vector<Entry> entriesOf (const juce::PopupMenu& menu, const juce::String& section = {})
{
    std::vector<Entry> entries;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.subMenu != nullptr)
            for (auto& e : entriesOf (*item.subMenu, item.text))
                entries.push_back (e);
        else
            entries.push_back ({section + "/" + item.text, item.itemID, item.isEnabled});
    }
    return entries;
}
} // namespace

TEST (MatrixTree, NewDocumentHasSixteenDefaultRows)
{
    MatrixTree doc (MatrixTree::macroMatrixType);
    EXPECT_EQ (doc.tree.getType().toString(), "MacroMatrix");
    ASSERT_EQ (doc.tree.getNumChildren(), 16);
    for (const auto& row : doc.tree)
    {
        EXPECT_TRUE (row.hasType (IDs::connection));
        // The seven properties are source, dest, depth, invert, active and the two read-only
        // flags.
        EXPECT_EQ (row.getNumProperties(), 7);
        EXPECT_EQ (row[IDs::source].toString(), "");
        EXPECT_EQ (row[IDs::dest].toString(), "");
        EXPECT_EQ ((double) row[IDs::depth], 1.0);
        EXPECT_FALSE ((bool) row[IDs::invert]);
        EXPECT_TRUE ((bool) row[IDs::active]);
        EXPECT_FALSE ((bool) row[IDs::readonlysource]);
        EXPECT_FALSE ((bool) row[IDs::readonlydestination]);
    }
    // Every row starts empty, so the first free row is 0.
    EXPECT_EQ (doc.findFreeConnection(), 0);

    // The stored form: one "connection" element per row, booleans as "0" and "1".
    const auto xml = doc.tree.createXml();
    // Booleans are written to XML as the strings "1" and "0".
    EXPECT_EQ (xml->getChildElement (3)->getStringAttribute ("active"), "1");
    EXPECT_EQ (xml->getChildElement (3)->getStringAttribute ("invert"), "0");
}

TEST (MatrixTree, SetConnectionFillsOrAppendsARow)
{
    MatrixTree doc (MatrixTree::modMatrixType);
    // invert is set first to show that setConnection puts it back to false.
    doc.tree.getChild (4).setProperty (IDs::invert, true, nullptr);
    doc.setConnection (4, "LFO 1", "Filter 1 Freq", 0.25f);
    const auto row = doc.tree.getChild (4);
    EXPECT_EQ (row[IDs::source].toString(), "LFO 1");
    EXPECT_EQ (row[IDs::dest].toString(), "Filter 1 Freq");
    EXPECT_DOUBLE_EQ ((double) row[IDs::depth], 0.25);
    EXPECT_FALSE ((bool) row[IDs::invert]);

    // Past the end the row is appended, not created at that index.
    doc.setConnection (20, "LFO 2", "Osc 1 Pan", 1.0f);
    // Index 20 with 16 rows appends a 17th row at index 16, and that row has all seven defaults.
    ASSERT_EQ (doc.tree.getNumChildren(), 17);
    EXPECT_EQ (doc.tree.getChild (16)[IDs::source].toString(), "LFO 2");
    EXPECT_EQ (doc.tree.getChild (16).getNumProperties(), 7);
}

TEST (MatrixTree, FreeRowsAndSearch)
{
    MatrixTree doc (MatrixTree::modMatrixType);
    doc.tree.getChild (0).setProperty (IDs::source, "LFO 1", nullptr); // a source alone is in use
    doc.setConnection (1, "", "Osc 1 Pan", 1.0f);
    doc.setConnection (2, "LFO 1", "Osc 2 Pan", 1.0f);
    // Rows 0 to 2 each have a source or a dest, so row 3 is the first free one.
    EXPECT_EQ (doc.findFreeConnection(), 3);
    // Matching rows come back as indices in ascending order, and no match gives an empty array.
    EXPECT_EQ (doc.findConnections (IDs::source, "LFO 1"), juce::Array<int> ({0, 2}));
    EXPECT_EQ (doc.findConnections (IDs::dest, "nothing"), juce::Array<int>());

    // A dest alone also marks a row as used, so once rows 3 to 15 are given one, no row is free
    // and -1 is returned.
    for (int i = 3; i < 16; ++i)
        doc.setConnection (i, "", "X", 1.0f);
    EXPECT_EQ (doc.findFreeConnection(), -1);
}

TEST (MatrixTree, RestoreCutsExtraRowsPadsShortOnesAndDropsHiddenOnes)
{
    const struct
    {
        int storedRows;
        std::initializer_list<int> hidden;
        int expectedRows;
        // For example, in {8, {2, 5}} stored rows 0, 1, 3, 4, 6 and 7 remain, so row 2 is stored
        // row 3 and ten padding rows bring the total to 16. In {20, {}} the rows are cut to 16, so
        // the last row is stored row 15 with three properties.
        int sourceOfRow2; // index in the stored rows
    } cases[] = {
        {20, {}, 16, 2}, {3, {}, 16, 2}, {8, {2, 5}, 16, 3}, {18, {0, 1, 2}, 16, 5}, {0, {}, 16, -1},
    };
    for (const auto& c : cases)
    {
        MatrixTree doc (MatrixTree::modMatrixType);
        doc.restoreFromXml (*stateWithRows (c.storedRows, c.hidden));
        EXPECT_EQ (doc.tree.getNumChildren(), c.expectedRows) << c.storedRows;
        EXPECT_EQ (doc.tree.getChild (2)[IDs::source].toString(),
                   c.sourceOfRow2 < 0 ? juce::String() : "S" + juce::String (c.sourceOfRow2))
            << c.storedRows;
        // No restored row keeps a hidden flag.
        EXPECT_TRUE (doc.findConnections (IDs::hidden, true).isEmpty());
        // Padding rows carry every default.
        EXPECT_EQ (doc.tree.getChild (doc.tree.getNumChildren() - 1).getNumProperties(),
                   c.expectedRows > c.storedRows - (int) c.hidden.size() ? 7 : 3);
    }

    // Numbers and booleans come back as the framework reads them.
    MatrixTree doc (MatrixTree::modMatrixType);
    doc.restoreFromXml (*stateWithRows (3));
    // The stored attribute "0.5" reads back as the double 0.5.
    EXPECT_DOUBLE_EQ ((double) doc.tree.getChild (1)[IDs::depth], 0.5);
}

TEST (MatrixTree, RestoreWithoutTheDocumentKeepsTheRows)
{
    MatrixTree doc (MatrixTree::modMatrixType);
    doc.setConnection (3, "LFO 1", "Osc 1 Pan", 0.5f);
    juce::XmlElement state ("RYX2");
    // This child has the macro type, so the modulation document finds nothing to restore and keeps
    // its sixteen rows and row 3's connection.
    state.createNewChildElement (MatrixTree::macroMatrixType); // another document's element
    doc.restoreFromXml (state);
    EXPECT_EQ (doc.tree.getNumChildren(), 16);
    EXPECT_EQ (doc.tree.getChild (3)[IDs::source].toString(), "LFO 1");
}

TEST (MatrixTree, SectionNames)
{
    const auto names = getModulationSectionNames();
    // The list is compared exactly, so the capitals and the trailing spaces of the last three
    // names are part of what is checked.
    ASSERT_EQ (names.size(), 28);
    const juce::StringArray expected{
        "Osc 1",       "Osc 2",       "Osc 3",       "Sampler 4",   "Sampler 5",   "Sampler 6", "Filter 1",
        "Filter 2",    "LFO 1",       "LFO 2",       "LFO 3",       "G-Env 1",     "G-Env 2",   "G-Env 3",
        "Insert FX 1", "Insert FX 2", "Insert FX 3", "Insert FX 4", "Insert FX 5", "Send FX 1", "Send FX 2",
        "MOD ENV 1",   "MOD ENV 2",   "MOD ENV 3",   "MOD ENV 4",   "FILTER ENV ", "AMP ENV ",  "EQ "};
    EXPECT_EQ (names, expected);
}

TEST (MatrixTree, DestinationMenuGroupsBySection)
{
    MatrixTree doc (MatrixTree::modMatrixType);
    Destination attack ("Amp Env Attack"), decay ("Mod Env 2 Decay"), volume ("Volume All"),
        gainEnv ("Osc 1 Gain (Env)"), topGainEnv ("Gain (Env)"), pan ("Osc 1 Pan");
    for (auto* d : {&attack, &decay, &volume, &gainEnv, &topGainEnv, &pan})
        doc.addDestination (d);

    const auto entries = entriesOf (doc.buildTargetMenu());
    // The dashes entry plus the six destinations give seven entries.
    ASSERT_EQ (entries.size(), 7u);
    // Top level first: the dashes, then texts of no section; then the sub-menus in section order.
    EXPECT_EQ (entries[0].path, "/----------");
    EXPECT_EQ (entries[0].id, MatrixTree::noDestinationItemId);
    EXPECT_EQ (entries[1].path, "/Volume All");
    // Ids are the registration index plus 2. Attack, added first, is 2, volume, added third, is 4,
    // and pan, added sixth, is 7.
    EXPECT_EQ (entries[1].id, 4);
    EXPECT_EQ (entries[2].path, "/Gain (Env)");
    EXPECT_TRUE (entries[2].enabled);
    EXPECT_EQ (entries[3].path, "Osc 1/Osc 1 Gain (Env)");
    // The same "Gain (Env)" text is enabled at the top level but disabled under Osc 1.
    EXPECT_FALSE (entries[3].enabled);
    EXPECT_EQ (entries[4].path, "Osc 1/Osc 1 Pan");
    EXPECT_EQ (entries[4].id, 7);
    // "Mod Env 2 Decay" lands under "MOD ENV 2" and "Amp Env Attack" under "AMP ENV ", so
    // placement does not depend on letter case. Sub-menus follow section order, not the order
    // destinations were added.
    EXPECT_EQ (entries[5].path, "MOD ENV 2/Mod Env 2 Decay");
    EXPECT_EQ (entries[6].path, "AMP ENV /Amp Env Attack");
    EXPECT_EQ (entries[6].id, 2);

    // The cached menu serves until a destination's text changes.
    EXPECT_EQ (entriesOf (doc.buildTargetMenu()).size(), 7u);
    // The new text puts volume under the Filter 2 sub-menu, so the rebuilt menu shows it there and
    // "Gain (Env)" moves up to entry 1.
    volume.setDisplayName ("Filter 2 Drive");
    const auto renamed = entriesOf (doc.buildTargetMenu());
    EXPECT_EQ (renamed[1].path, "/Gain (Env)");
    EXPECT_EQ (renamed[4].path, "Filter 2/Filter 2 Drive");
}

TEST (MatrixTree, ListsEachNameOnce)
{
    MatrixTree doc (MatrixTree::modMatrixType);
    Destination a ("Osc 1 Pan"), sameName ("Osc 1 Pan");
    doc.addDestination (&a);
    // Adding the same pointer twice, or another destination with the same name, still leaves a
    // single entry.
    doc.addDestination (&a);
    doc.addDestination (&sameName);
    EXPECT_EQ (doc.destinations.size(), 1);

    // These two sources share a name and differ only in the flag, yet only one of them is kept.
    RyxModulationSourceValue wheel ("Mod Wheel", "Mod Wheel", true),
        voiceWheel ("Mod Wheel", "Mod Wheel", false);
    doc.addSource (&wheel);
    doc.addSource (&voiceWheel);
    EXPECT_EQ (doc.sources.size(), 1);
}
} // namespace MatrixTreeTests
