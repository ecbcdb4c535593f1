/*
 * Drives the preset table built on a PresetsList through its header, its star cells and its rows,
 * using the shared fixture's list, visibleNames and message-loop helpers. makeTable builds the
 * list, puts the table in a sized, visible parent and runs the message loop so the header's first
 * sort has settled before any rows are read. The tests change the sort column, click star buttons
 * and select rows, then check the visible order, the table's stored state tree and the bytes of
 * the preset files. Failed writes go to a replaced alert callback, so their text can be compared
 * and the old callback restored.
 */
#include "gui/presets/PresetListComponent.h"
#include "PresetUiFixture.h"
#include "gui/WriteFailureAlert.h"
#include "gui/presets/RatingStarsComponent.h"
#include "gui/widgets/RyxLookAndFeel.h"

namespace
{
/** Counts the database's sort notices. */
struct SortLog : PresetsList::Listener
{
    void presetsListChanged (PresetsList*) override {}
    // Only sort notices are counted, so a test can show that a sort which changed nothing sent
    // none.
    void presetsListSorted (PresetsList*) override { ++sorts; }
    void currentPresetChanged (PresetsList*, OnePreset*) override {}
    int sorts = 0;
};

class PresetListComponentTest : public PresetUiFixture
{
protected:
    PresetListComponent& makeTable()
    {
        makeList();
        parent.setSize (500, 400);
        // The parent starts out visible so the double-click test can see it hidden afterwards.
        parent.setVisible (true);
        table = std::make_unique<PresetListComponent> (*list);
        parent.addAndMakeVisible (*table);
        table->setBounds (0, 0, 420, 300);
        runMessageLoopFor (30); // the header's first re-sort
        return *table;
    }

    void sortHeader (int columnId, bool forwards)
    {
        // Setting the header's sort column is what a header click does; the loop run lets the
        // re-sort and the state update finish before the rows are read.
        table->table.getHeader().setSortColumnId (columnId, forwards);
        runMessageLoopFor (30);
    }

    RatingStarsComponent* starsOfRow (int row)
    {
        // updateContent makes sure cell components exist for the current rows; the cast gives null
        // when the cell is missing or is not a star cell, and callers assert on that.
        table->table.updateContent();
        return dynamic_cast<RatingStarsComponent*> (
            table->table.getCellComponent (PresetListComponent::ratingColumn, row));
    }

    juce::Component parent;
    std::unique_ptr<PresetListComponent> table;
};
} // namespace

TEST_F (PresetListComponentTest, ColumnsLayoutAndScale)
{
    auto& t = makeTable();
    auto& header = t.table.getHeader();
    ASSERT_EQ (header.getNumColumns (true), 3);
    // clang-format off
    const struct { int id; const char* title; int width; } columns[] = {
        { 2, "PRESET", 220 }, { 3, "CATEGORY", 110 }, { 1, "RATING", 80 },
    };
    // clang-format on
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (header.getColumnIdOfIndex (i, true), columns[i].id);
        EXPECT_EQ (header.getColumnName (columns[i].id), columns[i].title);
        EXPECT_EQ (header.getColumnWidth (columns[i].id), columns[i].width);
    }
    header.setColumnWidth (2, 400); // held at its one width
    EXPECT_EQ (header.getColumnWidth (2), 220);
    EXPECT_EQ (header.getSortColumnId(), PresetListComponent::presetColumn);
    EXPECT_TRUE (header.isSortedForwards());
    // The default sort is by preset name, ascending.
    EXPECT_EQ (visibleNames(), juce::StringArray ({"Bright Lead", "PADS 2", "Sub Bass", "Warm Pad"}));

    // clang-format off
    const struct { float scale; int header, row, inset, bar; } scales[] = {
        { 1.0f, 34, 22, 2, 10 },
        { 1.5f, 51, 33, 3, 15 },
    };
    // clang-format on
    RyxLookAndFeel look;
    t.setLookAndFeel (&look);
    for (const auto& c : scales)
    {
        // Each scale is applied by calling resized directly, so its values are in place before
        // they are read: at 1.5 every metric is 1.5 times its 1.0 value, e.g. header 34 to 51, row
        // 22 to 33, inset 2 to 3, scroll bar 10 to 15.
        look.uiScale = c.scale;
        t.resized();
        EXPECT_EQ (t.table.getHeaderHeight(), c.header);
        EXPECT_EQ (t.table.getRowHeight(), c.row);
        // The table fills the component's 420 by 300 area, less the inset on every side.
        EXPECT_EQ (t.table.getBounds(), juce::Rectangle<int> (0, 0, 420, 300).reduced (c.inset));
        EXPECT_EQ (t.table.getViewport()->getScrollBarThickness(), c.bar);
    }
    // Cleared before `look` goes out of scope at the end of the test, so the component keeps no
    // pointer to a destroyed look-and-feel.
    t.setLookAndFeel (nullptr);
}

TEST_F (PresetListComponentTest, HeaderSortsAndStoresOnlyChangedOrders)
{
    auto& t = makeTable();
    sortHeader (PresetListComponent::ratingColumn, true); // a first click: lowest first
    EXPECT_EQ (visibleNames(), juce::StringArray ({"Sub Bass", "Bright Lead", "Warm Pad", "PADS 2"}));
    // The chosen column's id (the rating column is id 1) and the direction are both kept in the
    // table's state tree.
    EXPECT_EQ ((int) t.state["sortColumnId"], 1);
    sortHeader (PresetListComponent::ratingColumn, false); // the second click reverses
    EXPECT_EQ (visibleNames(), juce::StringArray ({"PADS 2", "Warm Pad", "Bright Lead", "Sub Bass"}));
    EXPECT_FALSE ((bool) t.state["isSortedForwards"]);

    // Only pads visible: one category, so a category sort keeps the order and says nothing.
    sortHeader (PresetListComponent::presetColumn, true);
    // Filtering to Pads leaves every visible row in one category.
    list->getFilter().setSelection ("Categories", {"Pads"});
    runMessageLoopFor (30);
    const auto before = visibleNames();
    // A copy of the state tree, to show that the category click stored nothing.
    const auto stored = t.state.createCopy();
    SortLog sorts;
    list->addListener (&sorts);
    sortHeader (PresetListComponent::categoryColumn, true); // a first click sorts forwards
    EXPECT_EQ (visibleNames(), before);
    EXPECT_EQ (sorts.sorts, 0);
    EXPECT_TRUE (t.state.isEquivalentTo (stored));
    list->removeListener (&sorts);
}

TEST_F (PresetListComponentTest, StarClicksRateAndRewriteOnlyTheRating)
{
    makeTable();
    // clang-format off
    const struct { int before, star, after; } cases[] = {
        { 3, 3, 2 }, { 3, 2, 2 }, { 3, 5, 5 }, { 5, 5, 4 }, { 0, 1, 1 },
    };
    // clang-format on
    const int row = 3; // "Warm Pad"
    // Under the default name sort, "Warm Pad" is row 3.
    const auto preset = list->getVisiblePreset (row);
    ASSERT_EQ (preset->name, "Warm Pad");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.before) + " + star " + juce::String (c.star));
        // rateRow sets the starting rating without any click, so each case begins from its own
        // before value.
        table->rateRow (row, c.before);
        auto* stars = starsOfRow (row);
        ASSERT_NE (stars, nullptr);
        const auto before = juce::parseXML (preset->file);
        // Clicking star n sets the rating to n unless n is already the rating, in which case that
        // star is taken away: 3 and star 3 give 2, 5 and star 5 give 4, while 3 and star 2 give 2.
        stars->stars[c.star - 1]->triggerClick();
        runMessageLoopFor (20);
        EXPECT_EQ (preset->rating, c.after);
        const auto after = juce::parseXML (preset->file);
        EXPECT_EQ (after->getIntAttribute ("rating"), c.after);
        // Restoring the old rating on the reread file means the equivalence check below compares
        // every other attribute and child.
        after->setAttribute ("rating", before->getStringAttribute ("rating"));
        EXPECT_TRUE (after->isEquivalentTo (before.get(), false)); // nothing else changed
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ (stars->stars[j]->getToggleState(), j < c.after);
    }

    // The same rating again leaves the file untouched.
    const auto text = preset->file.loadFileAsString();
    // An old timestamp shows whether the file was written at all, even if the bytes came out the
    // same.
    const auto old = juce::Time (2001, 1, 1, 0, 0);
    preset->file.setLastModificationTime (old);
    table->rateRow (row, preset->rating);
    EXPECT_EQ (preset->file.getLastModificationTime(), old);
    EXPECT_EQ (preset->file.loadFileAsString(), text);
}

TEST_F (PresetListComponentTest, RowsMakePresetsCurrentAndADoubleClickHidesTheBrowser)
{
    auto& t = makeTable();
    // Selecting a row makes its preset current; under the name sort, row 2 is "Sub Bass".
    t.table.selectRow (2);
    ASSERT_NE (list->getCurrentPreset(), nullptr);
    EXPECT_EQ (list->getCurrentPreset()->name, "Sub Bass");

    // The other direction: making a preset current selects its row.
    list->setCurrentPreset (presetNamed ("PADS 2").get());
    EXPECT_EQ (t.table.getSelectedRow(), 1);

    // Filtered out: no row is selected.
    list->getFilter().setSelection ("Categories", {"Leads"});
    runMessageLoopFor (30);
    EXPECT_EQ (t.table.getNumSelectedRows(), 0);

    // The event carries a click count of 2, which is what makes it a double click.
    const juce::MouseEvent doubleClick (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f,
                                        0.0f, 0.0f, 0.0f, &t, &t, juce::Time::getCurrentTime(), {},
                                        juce::Time::getCurrentTime(), 2, false);
    // The model gets the event directly, and the hidden parent shows that the browser closed.
    t.model->cellDoubleClicked (0, PresetListComponent::presetColumn, doubleClick);
    EXPECT_FALSE (parent.isVisible());
}

TEST_F (PresetListComponentTest, WithoutAFinishedScanThereAreNoRows)
{
    // With the root deleted, the new list has nothing to scan, so the table has no rows.
    files.root.deleteRecursively();
    PresetsList empty (files.root, ".SndPr", {});
    PresetListComponent t (empty);
    EXPECT_EQ (t.model->getNumRows(), 0);
    // A row that does not exist must be ignored, with nothing rated or written.
    t.rateRow (0, 3); // rates nothing
}

TEST_F (PresetListComponentTest, AfterAFailedRatingWriteTheStarsShowTheStoredRating)
{
    const auto file =
        PresetTestFiles::makeUnwritable (files.root.getChildFile ("Factory/Pack A/Warm Pad.SndPr"));
    ASSERT_TRUE (file.existsAsFile());
    const auto text = file.loadFileAsString();
    makeTable();
    const auto preset = presetNamed (file.getFileNameWithoutExtension());
    ASSERT_NE (preset, nullptr);
    // The stored rating is 3; every click below must leave it there.
    ASSERT_EQ (preset->rating, 3);
    const int row = list->indexOfVisiblePreset (preset.get());
    ASSERT_GE (row, 0);

    juce::StringArray told;
    // The current alert callback is kept so it can be put back at the end of the test.
    const auto shown = WriteFailureAlert::fallback();
    WriteFailureAlert::fallback() = [&] (const juce::String& title, const juce::String& message) {
        told.add (title + ": " + message);
    };
    const WriteFailures::UnprivilegedAccess normalUser;
    // Up, down by taking the highest lit star away, and down to the first star.
    for (const int star : {5, 3, 1})
    {
        SCOPED_TRACE (star);
        auto* stars = starsOfRow (row);
        ASSERT_NE (stars, nullptr);
        stars->stars[star - 1]->triggerClick();
        runMessageLoopFor (20);
        // After each failed write, both the record and the lit stars go back to the stored 3.
        EXPECT_EQ (preset->rating, 3);
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ (stars->stars[j]->getToggleState(), j < 3) << "star " << j + 1;
    }
    // The unwritable file still holds its original bytes.
    EXPECT_EQ (file.loadFileAsString(), text);
    // Each failed write is told, with the file and the reason.
    ASSERT_FALSE (told.isEmpty());
    for (const auto& message : told)
        EXPECT_EQ (message, "Rating not saved: " + file.getFullPathName() +
                                "\nYou have no permission to write there.");
    // Restores the alert callback for later tests.
    WriteFailureAlert::fallback() = shown;
}
