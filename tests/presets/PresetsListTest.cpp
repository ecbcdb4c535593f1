#include "presets/PresetsList.h"
#include "PresetTestFiles.h"
#include "support/HangGuard.h"
#include "support/HostileFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// The tests of this file and their helpers, apart from other files' in a batch.
namespace PresetsListTests
{

namespace
{
/** Records the database's notifications in order, with the current preset's name. */
struct Log : PresetsList::Listener
{
    void presetsListChanged (PresetsList*) override { calls.add ("changed"); }
    void presetsListSorted (PresetsList*) override { calls.add ("sorted"); }
    void currentPresetChanged (PresetsList*, OnePreset* p) override
    {
        calls.add ("current " + (p != nullptr ? p->name : juce::String ("none")));
    }
    void columnValuesChanged (PresetsList*, const juce::String& column) override
    {
        calls.add ("column " + column);
    }
    juce::StringArray calls;
};

struct PresetsListTest : ::testing::Test
{
    /** The fixture tree: two banks below "Factory", one user bank, one old-layout file, a file
        outside every bank, a hidden one, and files that are no presets. */
    void SetUp() override
    {
        files.write (
            "Factory/RYX 2 Factory/Basses/Sub 10.SndPr",
            {{"categories", "Bass"}, {"genres", "Techno;House"}, {"author", "Ann"}, {"rating", "3"}});
        files.write ("Factory/RYX 2 Factory/Basses/Sub 2.SndPr",
                     {{"categories", "Bass;Lead"}, {"genres", "House"}, {"author", "Ann"}, {"rating", "5"}});
        files.write ("Factory/RYX 2 Factory/Leads/Bright Lead.SndPr",
                     {{"categories", "Lead"}, {"subCategories", "Mono"}, {"author", "Bo"}, {"rating", "3"}});
        files.write ("Factory/Other Pack/Pad One.SndPr",
                     {{"categories", "Pad"}, {"genres", "Ambient"}, {"userTags", "soft"}, {"author", "Bo"}});
        files.write ("User/User Presets/my pad.SndPr", {{"categories", "Pad"}, {"userTags", "soft;mine"}});
        files.write ("User/User Presets/Old.SndPr", {{"categories", "FX"}}, false);
        files.write ("Loose.SndPr");
        files.write ("User/User Presets/.hidden.SndPr");
        files.write ("User/User Presets/LOUD.SNDPR");
        files.root.getChildFile ("User/User Presets/.SndPr")
            .replaceWithText ("<RYX2 outerHeaderOnly=\"1\"/>");
        files.root.getChildFile ("User/User Presets/notes.txt").replaceWithText ("not a preset");
    }

    std::unique_ptr<PresetsList> makeList (const juce::File& startFile = {})
    {
        auto list = std::make_unique<PresetsList> (files.root, ".SndPr", startFile);
        list->addListener (&log);
        EXPECT_TRUE (waitForScan (*list));
        return list;
    }

    static bool waitForScan (PresetsList& list)
    {
        return runMessageLoopUntil ([&] { return list.hasFinishedScan() && !list.isScanning(); }, 10000);
    }

    juce::StringArray visibleNames (PresetsList& list) const
    {
        juce::StringArray names;
        for (int i = 0; i < list.getNumVisiblePresets(); ++i)
            names.add (list.getVisiblePreset (i)->name);
        return names;
    }

    juce::File file (const char* path) const { return files.root.getChildFile (path); }

    PresetTestFiles files;
    Log log;
};
} // namespace

TEST_F (PresetsListTest, ScansRecordsAndTagColumns)
{
    auto list = makeList();
    // Name order, natural and ignoring case; hidden files count; ".SndPr" alone does not.
    EXPECT_EQ (visibleNames (*list), juce::StringArray ({".hidden", "Bright Lead", "Loose", "LOUD", "my pad",
                                                         "Old", "Pad One", "Sub 2", "Sub 10"}));
    EXPECT_EQ (list->getNumPresets(), 9);
    EXPECT_TRUE (list->hasOldFormatPresets());

    EXPECT_EQ (list->getColumnValues ("Bank"),
               juce::StringArray ({"Other Pack", "RYX 2 Factory", "", "User Presets"}));
    EXPECT_EQ (list->getColumnValues ("Categories"), juce::StringArray ({"Pad", "Bass", "Lead", "FX"}));
    EXPECT_EQ (list->getColumnValues ("Genres"), juce::StringArray ({"Ambient", "House", "Techno"}));
    EXPECT_EQ (list->getColumnValues ("SubCategories"), juce::StringArray ("Mono"));
    EXPECT_EQ (list->getColumnValues ("UserTags"), juce::StringArray ("soft", "mine"));
    EXPECT_EQ (list->getColumnValues ("Author"), juce::StringArray ("Bo", "Ann"));
    EXPECT_TRUE (list->getColumnValues ("Colour").isEmpty());
    EXPECT_EQ (list->getPreset (99), nullptr);
    EXPECT_EQ (list->getVisiblePreset (-1), nullptr);

    // Taking the scan over: the current preset, then the list.
    EXPECT_EQ (log.calls, juce::StringArray ({"changed", "current none", "changed"}));
}

TEST_F (PresetsListTest, EachPresetIsScannedOnceWhateverLinksAndDepthTheFolderHolds)
{
    // Links back up in a user bank, a second link to a factory bank, a chain of 1000 folders
    // with a preset near its top and one past any depth a library has, and files that are no
    // plain files.
    ASSERT_TRUE (HostileFiles::linksBackUp (file ("User/pack")));
    ASSERT_TRUE (file ("Factory/Other Pack").createSymbolicLink (file ("User/Again"), true));
    const auto deepest = HostileFiles::deepChain (file ("User/Chain"), 1000);
    ASSERT_NE (deepest, juce::File());
    files.write ("User/Chain/d/d/Near.SndPr");
    PresetTestFiles::writeBelow (deepest, "Far.SndPr");
    ASSERT_TRUE (HostileFiles::fifo (file ("User/pack/Pipe.SndPr")));
    ASSERT_TRUE (HostileFiles::linkToDevZero (file ("User/pack/Zero.SndPr")));

    const HangGuard guard ("scanning presets over links and a deep chain", std::chrono::seconds (60));
    auto list = makeList();
    EXPECT_EQ (visibleNames (*list), juce::StringArray ({".hidden", "Bright Lead", "Loose", "LOUD", "my pad",
                                                         "Near", "Old", "Pad One", "Sub 2", "Sub 10"}));
}

TEST_F (PresetsListTest, AnEmptyOrMissingFolderGivesEmptyColumns)
{
    for (const auto& root :
         {files.roots.folder().getChildFile ("Empty"), files.roots.folder().getChildFile ("Missing")})
    {
        root.getSiblingFile ("Empty").createDirectory();
        PresetsList list (root, ".SndPr", {});
        EXPECT_EQ (list.getNumVisiblePresets(), 0);
        EXPECT_FALSE (list.hasOldFormatPresets());
        ASSERT_TRUE (waitForScan (list));
        EXPECT_EQ (list.getNumPresets(), 0);
        EXPECT_EQ (list.getCurrentPreset(), nullptr);
        for (const auto* column : {"Bank", "Categories", "SubCategories", "Genres", "UserTags", "Author"})
            EXPECT_TRUE (list.getColumnValues (column).isEmpty());
        list.stepCurrentPreset (1);
        EXPECT_EQ (list.getCurrentPreset(), nullptr);
    }
}

TEST_F (PresetsListTest, TheCurrentPresetFollowsScansLoadsAndSteps)
{
    auto list = makeList (file ("Factory/Other Pack/Pad One.SndPr"));
    ASSERT_NE (list->getCurrentPreset(), nullptr);
    EXPECT_EQ (list->getCurrentPreset()->name, "Pad One");

    // A rescan with no file keeps the same file current, in the new scan's records.
    auto before = list->getCurrentPreset();
    list->rescan ({});
    ASSERT_TRUE (waitForScan (*list));
    EXPECT_EQ (list->getCurrentPreset()->file, before->file);
    EXPECT_NE (list->getCurrentPreset(), before);
    EXPECT_EQ (before->name, "Pad One"); // the old record is still there for whoever held it

    // The loader reports a file: its record becomes current, told even when it was current.
    log.calls.clear();
    list->presetFileChanged (nullptr, file ("User/User Presets/my pad.SndPr"));
    list->presetFileChanged (nullptr, file ("User/User Presets/my pad.SndPr"));
    EXPECT_EQ (log.calls, juce::StringArray ({"current my pad", "current my pad"}));

    // Setting the current preset again sends nothing.
    log.calls.clear();
    list->setCurrentPreset (list->getCurrentPreset().get());
    EXPECT_TRUE (log.calls.isEmpty());

    // Steps wrap around the visible list.
    list->getFilter().setSearchText ("l");
    ASSERT_TRUE (runMessageLoopUntil ([&] { return list->getNumVisiblePresets() == 4; }));
    EXPECT_EQ (visibleNames (*list), juce::StringArray ({"Bright Lead", "Loose", "LOUD", "Old"}));
    list->setCurrentPreset (list->getVisiblePreset (2).get());
    list->stepCurrentPreset (1);
    EXPECT_EQ (list->getCurrentPreset()->name, "Old");
    list->stepCurrentPreset (1);
    EXPECT_EQ (list->getCurrentPreset()->name, "Bright Lead");

    // A current preset that is filtered out: -1 lands on the second-to-last row, +1 on the first.
    for (const auto& [delta, expected] : {std::pair<int, const char*> (-1, "LOUD"), {1, "Bright Lead"}})
    {
        list->presetFileChanged (nullptr, file ("Factory/RYX 2 Factory/Basses/Sub 2.SndPr"));
        list->stepCurrentPreset (delta);
        EXPECT_EQ (list->getCurrentPreset()->name, expected);
    }
}

TEST_F (PresetsListTest, ALoadedFileBeforeTheFirstScanOrAddedLaterBecomesCurrent)
{
    PresetsList list (files.root, ".SndPr", {});
    list.addListener (&log);
    list.presetFileChanged (nullptr, file ("Factory/RYX 2 Factory/Leads/Bright Lead.SndPr"));
    EXPECT_TRUE (log.calls.isEmpty());
    ASSERT_TRUE (waitForScan (list));
    EXPECT_EQ (list.getCurrentPreset()->name, "Bright Lead");
    EXPECT_EQ (log.calls, juce::StringArray ({"changed", "current Bright Lead", "changed"}));

    // A file saved after the scan: the database scans again and then makes it current.
    const auto added = files.write ("User/User Presets/New One.SndPr", {{"categories", "Keys"}});
    list.presetFileChanged (nullptr, added);
    EXPECT_TRUE (list.isScanning());
    ASSERT_TRUE (waitForScan (list));
    EXPECT_EQ (list.getCurrentPreset()->name, "New One");
    EXPECT_TRUE (list.getColumnValues ("Categories").contains ("Keys"));

    // A file no scan will find leaves no preset current, never a record of a freed scan.
    list.presetFileChanged (nullptr, files.roots.folder().getChildFile ("Outside.SndPr"));
    ASSERT_TRUE (waitForScan (list));
    EXPECT_EQ (list.getCurrentPreset(), nullptr);
    list.removeListener (&log);
}

TEST_F (PresetsListTest, WhatHappensDuringAScanIsNotUndoneByIt)
{
    auto list = makeList (file ("Loose.SndPr"));

    // A scan started for one file (a save); before it is taken over, the player loads another.
    list->rescan (file ("Factory/Other Pack/Pad One.SndPr"));
    list->presetFileChanged (nullptr, file ("User/User Presets/my pad.SndPr"));
    EXPECT_EQ (list->getCurrentPreset()->name, "my pad");
    ASSERT_TRUE (waitForScan (*list));
    EXPECT_EQ (list->getCurrentPreset()->name, "my pad");

    // A refresh before the take-over keeps the file the running scan was started for.
    list->rescan (file ("Factory/Other Pack/Pad One.SndPr"));
    list->rescan ({});
    ASSERT_TRUE (waitForScan (*list));
    EXPECT_EQ (list->getCurrentPreset()->name, "Pad One");

    // So does one before the first scan: the start file.
    PresetsList fresh (files.root, ".SndPr", file ("Loose.SndPr"));
    fresh.rescan ({});
    ASSERT_TRUE (waitForScan (fresh));
    ASSERT_NE (fresh.getCurrentPreset(), nullptr);
    EXPECT_EQ (fresh.getCurrentPreset()->name, "Loose");
}

TEST_F (PresetsListTest, ARescanDiscardsTheRunningScan)
{
    PresetsList list (files.root, ".SndPr", {});
    list.addListener (&log);
    list.rescan (file ("Loose.SndPr"));
    list.rescan (file ("User/User Presets/Old.SndPr"));
    ASSERT_TRUE (waitForScan (list));
    runMessageLoopFor (50);
    // One take-over only, of the last scan, with its file current.
    EXPECT_EQ (log.calls, juce::StringArray ({"changed", "current Old", "changed"}));
    list.removeListener (&log);
}

TEST_F (PresetsListTest, ANewInstanceCanWaitForItsFirstScan)
{
    PresetsList list (files.root, ".SndPr", file ("Factory/Other Pack/Pad One.SndPr"));
    list.addListener (&log);
    ASSERT_TRUE (list.finishFirstScan (10000));
    EXPECT_TRUE (list.hasFinishedScan());
    EXPECT_EQ (list.getNumVisiblePresets(), 9);
    EXPECT_EQ (list.getCurrentPreset()->name, "Pad One");
    EXPECT_TRUE (list.finishFirstScan (0)); // taken over already

    // The scan's own message comes later and changes nothing.
    runMessageLoopFor (100);
    EXPECT_EQ (log.calls, juce::StringArray ({"changed", "current Pad One", "changed"}));
    list.removeListener (&log);
}

TEST_F (PresetsListTest, RecordsHandedOutOutliveTheirScan)
{
    auto list = makeList();
    auto held = list->getVisiblePreset (1);
    const auto heldFile = held->file;
    list->rescan ({});
    ASSERT_TRUE (waitForScan (*list));
    list->rescan ({});
    ASSERT_TRUE (waitForScan (*list));
    EXPECT_EQ (held->name, "Bright Lead");
    EXPECT_EQ (held->file, heldFile);
    held->setRating (1); // still writes its own file
    EXPECT_EQ (juce::parseXML (heldFile)->getIntAttribute ("rating"), 1);

    // The host asks for program names from its own thread while the message thread rescans.
    std::atomic<bool> stop{false};
    std::atomic<int> answers{0};
    std::thread host ([&] {
        while (!stop)
            for (int i = 0; i < 9; ++i)
                if (auto p = list->getVisiblePreset (i); p != nullptr && p->name.isNotEmpty())
                    ++answers;
    });
    for (int n = 0; n < 5; ++n)
    {
        list->rescan ({});
        ASSERT_TRUE (waitForScan (*list));
    }
    stop = true;
    host.join();
    EXPECT_GT (answers.load(), 0);
}

TEST_F (PresetsListTest, AddingAndRemovingColumnValues)
{
    auto list = makeList();
    log.calls.clear();
    list->addColumnValue ("UserTags", "live");
    list->addColumnValue ("UserTags", "live");
    list->addColumnValue ("UserTags", "a;b");
    EXPECT_EQ (list->getColumnValues ("UserTags"), juce::StringArray ({"soft", "mine", "live", "a,b"}));
    EXPECT_EQ (log.calls, juce::StringArray ({"column UserTags", "column UserTags", "column UserTags"}));

    // Removing "soft": exactly the two files that held it are rewritten.
    const auto padOne = file ("Factory/Other Pack/Pad One.SndPr");
    const auto myPad = file ("User/User Presets/my pad.SndPr");
    const auto untouched = file ("Factory/RYX 2 Factory/Leads/Bright Lead.SndPr");
    const auto untouchedText = untouched.loadFileAsString();
    struct Count : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    } changes;
    for (int i = 0; i < list->getNumPresets(); ++i)
        list->getPreset (i)->addChangeListener (&changes);

    log.calls.clear();
    list->removeColumnValue ("UserTags", "soft");
    EXPECT_EQ (list->getColumnValues ("UserTags"), juce::StringArray ({"mine", "live", "a,b"}));
    EXPECT_EQ (juce::parseXML (padOne)->getStringAttribute ("userTags"), "");
    EXPECT_EQ (juce::parseXML (myPad)->getStringAttribute ("userTags"), "mine");
    EXPECT_EQ (untouched.loadFileAsString(), untouchedText);
    EXPECT_EQ (log.calls, juce::StringArray ("column UserTags"));
    ASSERT_TRUE (runMessageLoopUntil ([&] { return changes.count == list->getNumPresets(); }));
    for (int i = 0; i < list->getNumPresets(); ++i)
        list->getPreset (i)->removeChangeListener (&changes);

    // Without a scan, nothing.
    PresetsList fresh (files.root, ".SndPr", {});
    fresh.addColumnValue ("UserTags", "x");
    fresh.removeColumnValue ("UserTags", "mine");
    EXPECT_TRUE (fresh.getColumnValues ("UserTags").isEmpty());
    EXPECT_EQ (juce::parseXML (myPad)->getStringAttribute ("userTags"), "mine");
}

TEST_F (PresetsListTest, ListenersAreToldFromTheLastRegisteredToTheFirst)
{
    auto list = makeList();
    juce::StringArray heard;
    struct Named : PresetsList::Listener
    {
        Named (const char* n, juce::StringArray& h) : name (n), heard (h) {}
        void presetsListChanged (PresetsList*) override {}
        void presetsListSorted (PresetsList*) override {}
        void currentPresetChanged (PresetsList* l, OnePreset*) override
        {
            heard.add (name);
            if (leaveWhenTold)
                l->removeListener (this);
        }
        juce::String name;
        juce::StringArray& heard;
        bool leaveWhenTold = false;
    } first ("first", heard), second ("second", heard), third ("third", heard);

    list->addListener (&first);
    list->addListener (&second);
    list->addListener (&third);
    list->addListener (&first); // already there: still told once
    second.leaveWhenTold = true;

    list->setCurrentPreset (list->getVisiblePreset (0).get());
    list->setCurrentPreset (list->getVisiblePreset (1).get());
    EXPECT_EQ (heard, juce::StringArray ({"third", "second", "first", "third", "first"}));
    for (auto* l : {&first, &third})
        list->removeListener (l);
}
} // namespace PresetsListTests
