/*
 * Tests the preset chooser's four column strips over the fixture's preset list. Each strip lists
 * "All" and then its distinct values. Selections feed the list's filter and the chooser's state
 * tree, and other strips dim values the filter leaves out. Restoring state, swapping slots and
 * rescanning all keep choices by value, not by row number. makeChooser registers the chooser with
 * the list, and the destructor unregisters it.
 */
#include "gui/presets/PresetChooserTableComponent.h"
#include "PresetUiFixture.h"

namespace
{
class PresetChooserTest : public PresetUiFixture
{
protected:
    // Builds the list and a chooser that listens to it, sizes it, applies the default state and
    // runs messages for 30 ms.
    PresetChooserTableComponent& makeChooser()
    {
        makeList();
        chooser = std::make_unique<PresetChooserTableComponent> (*list);
        list->addChangeListener (chooser.get());
        chooser->setBounds (0, 0, 608, 300);
        chooser->setState ({}); // as the editor state does when the browser opens
        runMessageLoopFor (30);
        return *chooser;
    }

    ~PresetChooserTest() override
    {
        // Unregisters only when makeChooser ran, so the list stops notifying the chooser before
        // the chooser member is destroyed.
        if (chooser != nullptr)
            list->removeChangeListener (chooser.get());
    }

    // The indices of the rows selected in the strip's list box, in ascending order.
    static juce::Array<int> selectedRows (OneChooserList& l)
    {
        juce::Array<int> rows;
        for (int r = 0; r < l.model.values.size(); ++r)
            if (l.listBox.isRowSelected (r))
                rows.add (r);
        return rows;
    }

    // Each row becomes a one-wide range [r, r + 1), the whole selection is replaced at once, and
    // 40 ms of messages follow.
    static void select (OneChooserList& l, std::initializer_list<int> rows)
    {
        juce::SparseSet<int> set;
        for (int r : rows)
            set.addRange ({r, r + 1});
        l.listBox.setSelectedRows (set);
        runMessageLoopFor (40);
    }

    std::unique_ptr<PresetChooserTableComponent> chooser;
};
} // namespace

TEST (OneChooserList, RowsAreAllThenValuesByCodePoint)
{
    // By code point, "B" (66) sorts before "a" (97) and "b" (98), after the fixed "All" row, which
    // starts selected.
    OneChooserList l ({"b", "B", "a"}, "Genres");
    EXPECT_EQ (l.model.values, juce::StringArray ({"All", "B", "a", "b"}));
    EXPECT_TRUE (l.listBox.isRowSelected (0));
}

TEST_F (PresetChooserTest, AllClearsAColumnAndTheLastDeselectionBringsItBack)
{
    auto& c = makeChooser();
    auto& genres = *c.getSlot (1);
    ASSERT_EQ (genres.columnName, "Genres");
    ASSERT_EQ (genres.model.values, juce::StringArray ({"All", "Ambient", "Pop", "Techno"}));

    // Rows 1 and 2 are Ambient and Pop. The visible presets are the three with either genre, so
    // Sub Bass (Techno) is hidden.
    select (genres, {1, 2});
    EXPECT_EQ (selectedRows (genres), juce::Array<int> ({1, 2}));
    EXPECT_EQ (list->getFilter().genres, juce::StringArray ({"Ambient", "Pop"}));
    EXPECT_EQ (c.stateTree.getChild (1)["selectedRows"].toString(), "Ambient;Pop");
    EXPECT_EQ (visibleNames(), juce::StringArray ({"Bright Lead", "PADS 2", "Warm Pad"}));

    // Choosing All alone clears the filter and stores an empty selectedRows string.
    select (genres, {0});
    EXPECT_EQ (selectedRows (genres), juce::Array<int> ({0}));
    EXPECT_TRUE (list->getFilter().genres.isEmpty());
    EXPECT_EQ (c.stateTree.getChild (1)["selectedRows"].toString(), "");

    // Deselecting the only chosen value row leaves nothing chosen, so All comes back selected.
    select (genres, {3});
    genres.listBox.deselectRow (3);
    runMessageLoopFor (40);
    EXPECT_EQ (selectedRows (genres), juce::Array<int> ({0}));
    EXPECT_TRUE (list->getFilter().genres.isEmpty());
}

TEST_F (PresetChooserTest, OtherColumnsDimWhatTheChoiceLeavesOut)
{
    auto& c = makeChooser();
    auto& categories = *c.getSlot (0);
    ASSERT_EQ (categories.model.values, juce::StringArray ({"All", "Bass", "Leads", "Pads"}));
    select (categories, {3}); // Pads
    auto& genres = *c.getSlot (1);
    // With Pads chosen, Techno (row 3) is the only genre no matching preset has, since Sub Bass is
    // in Bass.
    EXPECT_EQ (genres.model.dimmedRows, juce::Array<int> ({3})); // Techno
    EXPECT_TRUE (categories.model.dimmedRows.isEmpty()); // its own choice dims nothing

    // A dimmed row paints at half opacity.
    juce::Image image (juce::Image::ARGB, 100, 22, true);
    {
        juce::Graphics g (image);
        genres.listBox.setColour (ChooserListBoxModel::rowTextColourId, juce::Colours::white);
        // A long run of W fills enough of the 100 by 22 image with glyph pixels to measure their
        // alpha.
        genres.model.values.set (3, juce::String::repeatedString ("W", 30));
        genres.model.paintListBoxItem (3, g, 100, 22, false);
    }
    int maxAlpha = 0;
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 22; ++y)
            maxAlpha = juce::jmax (maxAlpha, (int) image.getPixelAt (x, y).getAlpha());
    EXPECT_GT (maxAlpha, 100); // drawn, at about half opacity (glyph edges overlap a little)
    EXPECT_LT (maxAlpha, 150);
}

TEST_F (PresetChooserTest, DefaultStateRestoresAndSlotSwaps)
{
    auto& c = makeChooser();
    const auto xml = PresetChooserTableComponent::createDefaultState().createXml()->toString (
        juce::XmlElement::TextFormat().singleLine().withoutHeader());
    EXPECT_EQ (
        xml,
        "<chooserState><Column0/><Column1 type=\"2\"/><Column2 type=\"3\"/><Column3 type=\"0\"/></chooserState>");
    // An invalid tree falls back to the default layout.
    c.setState (juce::ValueTree());
    juce::StringArray shown;
    for (int s = 0; s < 4; ++s)
        shown.add (c.getSlot (s)->columnName);
    EXPECT_EQ (shown, juce::StringArray ({"Categories", "Genres", "SubCategories", "Bank"}));

    // Restoring case-blind values; a value no row holds is skipped.
    auto state = PresetChooserTableComponent::createDefaultState();
    // Matching ignores case and the result follows row order, so "pads;LEADS;Gone" gives Leads and
    // Pads, and Gone is dropped.
    state.getChild (0).setProperty ("selectedRows", "pads;LEADS;Gone", nullptr);
    c.setState (state);
    EXPECT_EQ (c.getSlot (0)->getSelectedValues(), juce::StringArray ({"Leads", "Pads"}));

    // Genres chosen, then box 1 gets sub-categories: genres go back to "All" and their filter empties.
    select (*c.getSlot (1), {2});
    ASSERT_EQ (list->getFilter().genres, juce::StringArray ("Pop"));
    // Giving slot 1 the sub-categories column moves Genres into slot 2, where sub-categories was,
    // and clears the genres choice.
    c.chooseSlotColumn (1, PresetChooserTableComponent::subCategoriesType);
    runMessageLoopFor (40);
    EXPECT_EQ (c.getSlot (1)->columnName, "SubCategories");
    EXPECT_EQ (c.getSlot (2)->columnName, "Genres"); // swapped, so no column shows twice
    EXPECT_TRUE (list->getFilter().genres.isEmpty());

    // A type outside the codes leaves its strip empty.
    state = PresetChooserTableComponent::createDefaultState();
    state.getChild (3).setProperty ("type", 7, nullptr);
    c.setState (state);
    // Type 7 matches no column code, so getSlot gives nullptr instead of a strip.
    EXPECT_EQ (c.getSlot (3), nullptr);
}

TEST_F (PresetChooserTest, ARefillKeepsTheChosenValuesAndTheirDimming)
{
    auto& c = makeChooser();
    auto& genres = *c.getSlot (1);
    select (genres, {2}); // Pop
    ASSERT_EQ (genres.getSelectedValues(), juce::StringArray ("Pop"));

    // A new genre sorts in before Pop: the row numbers shift, the choice stays on Pop.
    files.write ("Factory/Pack B/Acid.SndPr", {{"categories", "Bass"}, {"genres", "Acid"}});
    list->rescan ({});
    ASSERT_TRUE (runMessageLoopUntil ([&] { return !list->isScanning(); }, 10000));
    // After the scan, messages run 60 ms more, so the chooser's change callback refills the
    // strips.
    runMessageLoopFor (60);
    EXPECT_EQ (genres.model.values, juce::StringArray ({"All", "Acid", "Ambient", "Pop", "Techno"}));
    EXPECT_EQ (genres.getSelectedValues(), juce::StringArray ("Pop"));
    EXPECT_EQ (list->getFilter().genres, juce::StringArray ("Pop"));
}
