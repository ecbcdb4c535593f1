/*
 * Checks the worker that rewrites old-layout presets: each test runs it on its own thread over a
 * temporary presets tree, then reads the files back as XML and as OnePreset records. Raw text is
 * written where an old or half-converted layout is needed, and PresetTestFiles writes
 * current-layout files, which the updater must leave byte for byte. The last test follows the
 * order a user meets: a list scan flags old files, the updater runs, and a rescan with no file
 * keeps the same preset current.
 */
#include "presets/RyxPresetsUpdater.h"
#include "PresetTestFiles.h"
#include "presets/OnePreset.h"
#include "presets/PresetsList.h"
#include "support/HangGuard.h"
#include "support/HostileFiles.h"

#include <gtest/gtest.h>

namespace
{
// Writes raw text rather than a built document, so a test controls the exact old layout, attribute
// order included; parent folders are made first because the fixture starts with only the root
// folder.
juce::File writeText (const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithText (text);
    return file;
}

// Waits up to 10 seconds; ASSERT_TRUE in a void helper returns only from the helper, so the
// calling test records the failure and carries on.
void runUpdater (RyxPresetsUpdater& updater)
{
    updater.startThread();
    ASSERT_TRUE (updater.waitForThreadToExit (10000));
}
} // namespace

TEST (RyxPresetsUpdater, MovesTheParametersBelowTheHeader)
{
    PresetTestFiles files;
    // Parameters and header attributes interleaved on the opening tag, so the test can check that
    // each group keeps its own order once split.
    const auto old = writeText (files.root.getChildFile ("User/User Presets/Old.SndPr"),
                                "<RYX2 freqFilter0=\"800\" genres=\"Pop\" morphOsc0=\"25\" rating=\"4\" "
                                "categories=\"Bass\"><GEnv0 x=\"1\"/><ModMatrix/></RYX2>");
    const auto withChild = writeText (files.root.getChildFile ("User/User Presets/Half.SndPr"),
                                      "<RYX2 genres=\"Pop\" layout=\"Night\"><GEnv0/>"
                                      "<pluginParameters freqFilter0=\"300\"/></RYX2>");
    // A root tag other than the one the updater is given, so this file must stay exactly as
    // written.
    const auto otherTag =
        writeText (files.root.getChildFile ("User/Other.SndPr"), "<RYX3 freqFilter0=\"1\"/>");
    // Already in the current layout (it carries outerHeaderOnly), so it must not be rewritten.
    const auto current = files.write ("Factory/Pack/Current.SndPr", {{"genres", "Pop"}});
    const auto otherText = otherTag.loadFileAsString();
    const auto currentText = current.loadFileAsString();

    RyxPresetsUpdater updater (files.root, "RYX2");
    runUpdater (updater);
    EXPECT_DOUBLE_EQ (updater.getProgress(), 1.0);

    // Only header attributes stay on the root; the others, in their order, become the first child.
    const auto updated = juce::parseXML (old);
    ASSERT_NE (updated, nullptr);
    juce::StringArray rootAttributes;
    for (int i = 0; i < updated->getNumAttributes(); ++i)
        rootAttributes.add (updated->getAttributeName (i));
    // The marker comes after the kept header attributes.
    EXPECT_EQ (rootAttributes, juce::StringArray ({"genres", "rating", "categories", "outerHeaderOnly"}));
    EXPECT_EQ (updated->getIntAttribute ("outerHeaderOnly"), 1);
    // Index 0: the new child goes in front of the GEnv0 and ModMatrix children the file already
    // had.
    auto* parameters = updated->getChildElement (0);
    ASSERT_EQ (parameters->getTagName(), "pluginParameters");
    ASSERT_EQ (parameters->getNumAttributes(), 2);
    EXPECT_EQ (parameters->getAttributeName (0), "freqFilter0");
    EXPECT_EQ (parameters->getAttributeValue (0), "800");
    EXPECT_EQ (parameters->getAttributeName (1), "morphOsc0");
    EXPECT_EQ (updated->getChildElement (1)->getTagName(), "GEnv0");
    EXPECT_EQ (updated->getChildElement (2)->getTagName(), "ModMatrix");

    // A file that already had the child only gets the marker.
    const auto half = juce::parseXML (withChild);
    // Root attributes stay and the existing children keep their order: no second pluginParameters
    // child is made.
    EXPECT_EQ (half->getStringAttribute ("layout"), "Night");
    EXPECT_TRUE (half->getBoolAttribute ("outerHeaderOnly"));
    EXPECT_EQ (half->getChildElement (0)->getTagName(), "GEnv0");
    EXPECT_EQ (half->getChildByName ("pluginParameters")->getStringAttribute ("freqFilter0"), "300");

    EXPECT_EQ (otherTag.loadFileAsString(), otherText);
    EXPECT_EQ (current.loadFileAsString(), currentText);

    // The database now reads the header from the opening tag.
    const OnePreset record (old, files.root);
    EXPECT_FALSE (record.needsUpdate);
    EXPECT_EQ (record.rating, 4);
    EXPECT_EQ (record.genres, juce::StringArray ("Pop"));
}

TEST (RyxPresetsUpdater, ProgressCountsTheFilesThatParse)
{
    PresetTestFiles files;
    for (int i = 0; i < 9; ++i)
        writeText (files.root.getChildFile ("User/P" + juce::String (i) + ".SndPr"), "<RYX2 a=\"1\"/>");
    writeText (files.root.getChildFile ("User/Broken.SndPr"), "not a preset");
    RyxPresetsUpdater updater (files.root, "RYX2");
    runUpdater (updater);
    // Nine of the ten files found parse, so progress ends at 9 / 10 = 0.9, and the broken file is
    // left untouched.
    EXPECT_NEAR (updater.getProgress(), 0.9, 1e-12);
    EXPECT_EQ (files.root.getChildFile ("User/Broken.SndPr").loadFileAsString(), "not a preset");

    // A folder without presets: done at once.
    RyxPresetsUpdater empty (files.roots.folder().getChildFile ("Nothing"), "RYX2");
    runUpdater (empty);
    // With no files found, progress stays at 0.0 instead of reaching 1.0.
    EXPECT_EQ (empty.getProgress(), 0.0);
}

TEST (RyxPresetsUpdater, LinksBackUpAChainAndPipesLeaveEveryPresetUpdated)
{
    PresetTestFiles files;
    const auto old = writeText (files.root.getChildFile ("User/pack/Old.SndPr"), "<RYX2 a=\"1\"/>");
    ASSERT_TRUE (HostileFiles::linksBackUp (files.root.getChildFile ("User/pack")));
    ASSERT_NE (HostileFiles::deepChain (files.root.getChildFile ("User/Chain"), 1000), juce::File());
    ASSERT_TRUE (HostileFiles::fifo (files.root.getChildFile ("User/pack/Pipe.SndPr")));

    RyxPresetsUpdater updater (files.root, "RYX2");
    const HangGuard guard ("updating presets over links and a deep chain", std::chrono::seconds (60));
    runUpdater (updater);
    // The pipe is not counted, so the one real preset alone brings progress to 1.0.
    EXPECT_DOUBLE_EQ (updater.getProgress(), 1.0) << "the pipe is no preset file";
    EXPECT_FALSE (OnePreset (old, files.root).needsUpdate);
}

TEST (RyxPresetsUpdater, TheDatabaseOffersTheUpdateUntilItIsDone)
{
    PresetTestFiles files;
    const auto old = writeText (files.root.getChildFile ("User/User Presets/Old.SndPr"),
                                "<RYX2 freqFilter0=\"800\" genres=\"Pop\" rating=\"4\"/>");
    files.write ("Factory/Pack/Current.SndPr", {{"genres", "House"}});

    PresetsList list (files.root, ".SndPr", old);
    // The start file makes the old-layout record current once the first scan is taken over.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return list.hasFinishedScan(); }, 10000));
    EXPECT_TRUE (list.hasOldFormatPresets());
    const auto oldRecord = list.getCurrentPreset();
    ASSERT_NE (oldRecord, nullptr);
    EXPECT_TRUE (oldRecord->needsUpdate);

    // Declined: the files stay as they were and the next scan offers the update again.
    list.rescan ({});
    ASSERT_TRUE (runMessageLoopUntil ([&] { return !list.isScanning(); }, 10000));
    EXPECT_TRUE (list.hasOldFormatPresets());

    // Confirmed: the worker runs, then the database scans again with the same preset current.
    RyxPresetsUpdater updater (list.presetsRoot, "RYX2");
    runUpdater (updater);
    // No file given: the same file stays current, now read from its rewritten contents.
    list.rescan ({});
    ASSERT_TRUE (runMessageLoopUntil ([&] { return !list.isScanning(); }, 10000));
    EXPECT_FALSE (list.hasOldFormatPresets());
    const auto updated = list.getCurrentPreset();
    ASSERT_NE (updated, nullptr);
    EXPECT_EQ (updated->file, old);
    EXPECT_FALSE (updated->needsUpdate);
    EXPECT_EQ (updated->genres, juce::StringArray ("Pop"));
    EXPECT_EQ (updated->rating, 4);
    // House from the current-layout file and Pop now read from the updated header.
    EXPECT_EQ (list.getColumnValues ("Genres"), juce::StringArray ("House", "Pop"));
}
