/*
 * Tests PresetsList filtering, column values and sorting over five presets written in SetUp: four
 * factory presets in banks P1 and P2 and one user preset. The fixture builds the list, waits for
 * its scan, then registers a Log listener that records which notifications arrive. filtered
 * applies a filter edit, pumps the message loop until a "changed" notification arrives, then reads
 * the visible names. Filter rebuilds are therefore waited for, while sortBy results are checked
 * right after the call.
 */
#include "PresetTestFiles.h"
#include "presets/PresetComparator.h"
#include "presets/PresetsList.h"

#include <gtest/gtest.h>

// The tests of this file and their helpers, apart from other files' in a batch.
namespace PresetFilterTests
{

namespace
{
struct Log : PresetsList::Listener
{
    void presetsListChanged (PresetsList*) override { calls.add ("changed"); }
    void presetsListSorted (PresetsList*) override { calls.add ("sorted"); }
    void currentPresetChanged (PresetsList*, OnePreset*) override { calls.add ("current"); }
    juce::StringArray calls;
};

struct PresetFilterTest : ::testing::Test
{
    void SetUp() override
    {
        files.write ("Factory/P1/Acid 2.SndPr",
                     {{"categories", "Bass"}, {"genres", "Techno"}, {"author", "Ann"}, {"rating", "3"}});
        files.write ("Factory/P1/Acid 10.SndPr",
                     {{"categories", "Bass"}, {"genres", "House"}, {"author", "Bo"}, {"rating", "3"}});
        files.write (
            "Factory/P2/Choir.SndPr",
            {{"categories", "Pad"}, {"genres", "Ambient;House"}, {"author", "Ann"}, {"rating", "5"}});
        files.write ("Factory/P2/Drone.SndPr", {{"categories", "FX"}, {"author", "Bo"}});
        files.write ("User/User Presets/echo lead.SndPr",
                     {{"categories", "Lead"}, {"genres", "Techno"}, {"rating", "1"}});

        list = std::make_unique<PresetsList> (files.root, ".SndPr", juce::File());
        // The listener is added only after the scan, so scan notifications never reach the log.
        ASSERT_TRUE (runMessageLoopUntil ([&] { return list->hasFinishedScan(); }, 10000));
        list->addListener (&log);
    }

    void TearDown() override { list->removeListener (&log); }

    /** Changes the filter and waits for the database to rebuild its list. */
    juce::StringArray filtered (const std::function<void (PresetFilter&)>& edit)
    {
        log.calls.clear();
        edit (list->getFilter());
        // A missed notification fails the test but still returns the current names.
        EXPECT_TRUE (runMessageLoopUntil ([&] { return log.calls.contains ("changed"); }));
        return visible();
    }

    juce::StringArray visible() const
    {
        juce::StringArray names;
        for (int i = 0; i < list->getNumVisiblePresets(); ++i)
            names.add (list->getVisiblePreset (i)->name);
        return names;
    }

    PresetTestFiles files;
    std::unique_ptr<PresetsList> list;
    Log log;
};

using Names = juce::StringArray;
} // namespace

TEST_F (PresetFilterTest, SelectionsAndSearchText)
{
    // clang-format off
    struct Case { const char* what; std::function<void (PresetFilter&)> edit; Names expected; };
    // Search is case-insensitive and matches names only, not tags. Values within one column
    // combine as either-or, while columns combine as both. Tag selections are case-sensitive.
    const Case cases[] = {
        {"nothing chosen",        [] (PresetFilter& f) { f.setSearchText ({}); },                                  {"Acid 2", "Acid 10", "Choir", "Drone", "echo lead"}},
        {"search, any case",      [] (PresetFilter& f) { f.setSearchText ("AC"); },      {"Acid 2", "Acid 10"}},
        {"search in the middle",  [] (PresetFilter& f) { f.setSearchText ("o l"); },     {"echo lead"}},
        {"search is no tag",      [] (PresetFilter& f) { f.setSearchText ("Techno"); },  {}},
        {"one genre",             [] (PresetFilter& f) { f.setSelection ("Genres", {"House"}); },          {"Acid 10", "Choir"}},
        {"either genre",          [] (PresetFilter& f) { f.setSelection ("Genres", {"House", "Techno"}); }, {"Acid 2", "Acid 10", "Choir", "echo lead"}},
        {"genre and bank",        [] (PresetFilter& f) { f.setSelection ("Genres", {"House"});
                                                         f.setSelection ("Bank", {"P2"}); },              {"Choir"}},
        {"first category",        [] (PresetFilter& f) { f.setSelection ("Categories", {"Bass", "Lead"}); }, {"Acid 2", "Acid 10", "echo lead"}},
        {"author",                [] (PresetFilter& f) { f.setSelection ("Author", {"Ann"}); },            {"Acid 2", "Choir"}},
        {"the empty bank",        [] (PresetFilter& f) { f.setSelection ("Bank", {"User Presets"}); },     {"echo lead"}},
        {"case counts in tags",   [] (PresetFilter& f) { f.setSelection ("Genres", {"house"}); },          {}},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Clears all six columns and the search before each case, itself waiting for the rebuild,
        // so cases do not leak into each other.
        filtered ([] (PresetFilter& f) {
            for (const auto* column : {"Bank", "Categories", "SubCategories", "Genres", "UserTags", "Author"})
                f.setSelection (column, {});
            f.setSearchText ({});
        });
        EXPECT_EQ (filtered (c.edit), c.expected);
    }
}

TEST_F (PresetFilterTest, AvailableValuesFollowTheOtherColumns)
{
    // Before any filter change nothing is offered.
    EXPECT_TRUE (list->getAvailableColumnValues ("Genres").isEmpty());

    filtered ([] (PresetFilter& f) { f.setSelection ("Genres", {"House"}); });
    // Only House presets remain, so only their banks and categories are offered.
    EXPECT_EQ (list->getAvailableColumnValues ("Bank"), Names ("P1", "P2"));
    EXPECT_EQ (list->getAvailableColumnValues ("Categories"), Names ("Bass", "Pad"));
    // A column's own selection never narrows its own values.
    EXPECT_EQ (list->getAvailableColumnValues ("Genres"), Names ("Techno", "House", "Ambient"));

    // Authors narrow the list, not what the other columns offer.
    filtered ([] (PresetFilter& f) {
        f.setSelection ("Genres", {});
        f.setSelection ("Author", {"Ann"});
    });
    EXPECT_EQ (visible(), Names ("Acid 2", "Choir"));
    // The author selection narrows the visible list, yet Bank still offers User Presets, so other
    // columns' values ignore it.
    EXPECT_EQ (list->getAvailableColumnValues ("Bank"), Names ("P1", "P2", "User Presets"));
    EXPECT_EQ (list->getAvailableColumnValues ("Genres"), Names ("Techno", "House", "Ambient"));
    // An unknown column name gives an empty list.
    EXPECT_TRUE (list->getAvailableColumnValues ("Nothing").isEmpty());
}

TEST_F (PresetFilterTest, SortingByKeyAndDirection)
{
    // clang-format off
    struct Case { int key; bool forwards; Names expected; bool notified; };
    // Key 0 and key 1 keep the name order without notifying. The expected orders match ascending
    // rating for key 2, with the unrated preset first, and category for key 3. Ties stay in name
    // order and reverse with the direction. Repeating a sort that is already in force sends no
    // notification. Names sort as "Acid 2" before "Acid 10" and place lower-case "echo lead" after
    // "Drone".
    const Case cases[] = {
        {0, true,  {"Acid 2", "Acid 10", "Choir", "Drone", "echo lead"}, false}, // key 0: nothing
        {1, true,  {"Acid 2", "Acid 10", "Choir", "Drone", "echo lead"}, false}, // the same order
        {2, true,  {"Drone", "echo lead", "Acid 2", "Acid 10", "Choir"}, true},
        {2, false, {"Choir", "Acid 10", "Acid 2", "echo lead", "Drone"}, true},  // ties reversed too
        {2, false, {"Choir", "Acid 10", "Acid 2", "echo lead", "Drone"}, false},
        {3, true,  {"Acid 2", "Acid 10", "Drone", "echo lead", "Choir"}, true},
        {9, false, {"echo lead", "Drone", "Choir", "Acid 10", "Acid 2"}, true},  // any other key: names
    };
    // clang-format on
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.key) + (c.forwards ? " forwards" : " backwards"));
        log.calls.clear();
        list->sortBy (c.key, c.forwards);
        EXPECT_EQ (visible(), c.expected);
        // Each sort is checked immediately, with no message loop, so sortBy reorders and notifies
        // synchronously.
        EXPECT_EQ (log.calls, c.notified ? Names ("sorted") : Names());
    }

    // A filter change rebuilds the list in name order.
    EXPECT_EQ (filtered ([] (PresetFilter& f) { f.setSearchText ("i"); }),
               Names ("Acid 2", "Acid 10", "Choir"));
}
} // namespace PresetFilterTests
