/*
 * Tests for the filters panel of a full editor that SetUp builds. They check how fillTypeMenu
 * sorts a bank of type names into one plain item and three group sub-menus, how the type arrows
 * step across groups and wrap, how the series and parallel buttons share one undoable parameter,
 * and the panel's default bounds, knob steps and control names. filterType reads a filter's type
 * back as a whole number, so it can be compared with combo box indices.
 */
#include "gui/panels/RyxFiltersComponent.h"
#include "../EditorFixture.h"

class RyxFiltersComponentTest : public EditorFixture
{
protected:
    // Each test gets a new editor, and panel() reaches the filters panel inside it.
    void SetUp() override { editor = makeEditor(); }

    RyxFiltersComponent& panel() { return *editor->filtersPanel; }
    // The normalised parameter value is turned back into its type number and rounded, because
    // getValue returns a float in 0..1.
    int filterType (int n) const
    {
        auto* type = processor->filterParameters[(size_t) n].type;
        return juce::roundToInt (type->convertFrom0to1 (type->getValue()));
    }

    std::unique_ptr<RyxEditor> editor;
};

TEST_F (RyxFiltersComponentTest, TheTypeMenuGroupsTheBankInTypeOrder)
{
    juce::StringArray names;
    // Forty-six names make type 0 plus types 1 to 45, which fill the three groups exactly.
    for (int i = 0; i < 46; ++i)
        names.add ("model " + juce::String (i));
    juce::ComboBox box;
    RyxFiltersComponent::fillTypeMenu (box, names);

    ASSERT_EQ (box.getNumItems(), 46);
    // Each item id is its index + 1, because a combo box id of 0 means that nothing is selected.
    for (int i = 0; i < 46; ++i)
        EXPECT_EQ (box.getItemId (i), i + 1);

    // clang-format off
    const struct { const char* title; int first, last; } groups[] = {
        { "ANALOG", 1, 13 }, { "VOWEL", 14, 20 }, { "OTHER", 21, 45 },
    };
    // clang-format on
    juce::PopupMenu::MenuItemIterator top (*box.getRootMenu());
    // Type 0 is the only plain item in the root menu. Each group sub-menu holds its types with id
    // = type + 1, so VOWEL holds types 14..20 as ids 15..21.
    ASSERT_TRUE (top.next());
    EXPECT_EQ (top.getItem().text, "model 0");
    for (const auto& g : groups)
    {
        ASSERT_TRUE (top.next());
        const auto& item = top.getItem();
        EXPECT_EQ (item.text, g.title);
        ASSERT_NE (item.subMenu, nullptr);
        EXPECT_EQ (item.subMenu->getNumItems(), g.last - g.first + 1);
        juce::PopupMenu::MenuItemIterator inner (*item.subMenu);
        for (int type = g.first; type <= g.last && inner.next(); ++type)
            EXPECT_EQ (inner.getItem().itemID, type + 1);
    }
    // No item may follow the OTHER group.
    EXPECT_FALSE (top.next());

    // The real bank's names: the first is "none" and every other type has its item.
    auto& real = *panel().filterTypeBoxes[0]->getComboBox();
    // The real panel fills its first box with every name in the processor's filter type list.
    EXPECT_EQ (real.getNumItems(), processor->filterTypeNames.size());
}

TEST_F (RyxFiltersComponentTest, ArrowsCrossTheGroupsAndWrapAndAStoredTypeAboveTheMenuShowsTheLast)
{
    auto& box = *panel().filterTypeBoxes[0]->getComboBox();
    const int last = box.getNumItems() - 1;
    // The steps below use indices up to 21 and wrap at last, so the bank must reach past index 21.
    ASSERT_GT (last, 21);

    // clang-format off
    const struct { int from; bool right; int to; } steps[] = {
        { 13, true, 14 }, { 14, false, 13 }, { last, true, 0 }, { 0, false, last }, { 20, true, 21 },
    };
    // clang-format on
    for (const auto& s : steps)
    {
        // Each step first sets its start index synchronously and checks that the parameter took
        // it, so the arrow's move is measured from a known type. The steps cross the 13/14 and
        // 20/21 group edges and wrap both ways between 0 and last.
        box.setSelectedItemIndex (s.from, juce::sendNotificationSync);
        ASSERT_EQ (filterType (0), s.from);
        auto& arrows = *panel().filterTypeArrows[0];
        (s.right ? arrows.rightArrow : arrows.leftArrow).triggerClick();
        EXPECT_TRUE (runMessageLoopUntil ([&] { return filterType (0) == s.to; }))
            << s.from << " to " << s.to;
    }

    auto* type = processor->filterParameters[1].type;
    // The type is set beyond the last menu item, so the box is expected to fall back to showing
    // its last item.
    type->setValueNotifyingHost (1.0f); // 63, past the bank
    auto& second = *panel().filterTypeBoxes[1]->getComboBox();
    EXPECT_TRUE (
        runMessageLoopUntil ([&] { return second.getSelectedItemIndex() == second.getNumItems() - 1; }));
}

TEST_F (RyxFiltersComponentTest, TheRoutingSwitchesAreOneUndoableChoice)
{
    auto* parallel = processor->synthParameters.filtersParallel;
    ASSERT_EQ (parallel->getValue(), 0.0f);
    // Both buttons act on one parameter: parallel sets it to 1, and that turns the series button
    // off.
    panel().parallelButton.triggerClick();
    EXPECT_TRUE (runMessageLoopUntil ([&] { return parallel->getValue() == 1.0f; }));
    EXPECT_FALSE (panel().seriesButton.getToggleState());

    // Undo puts the parameter back to 0 at once, but the button toggles only catch up through the
    // message loop.
    processor->undoManager.undo();
    EXPECT_EQ (parallel->getValue(), 0.0f);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return panel().seriesButton.getToggleState(); }));
    EXPECT_FALSE (panel().parallelButton.getToggleState());
}

TEST_F (RyxFiltersComponentTest, DefaultLayoutAndKnobSteps)
{
    // A separate panel is built on the same editor so that its layout can be sized freely.
    RyxFiltersComponent own (editor.get());
    own.setSize (100, 60);
    // The arrows sit on the same bounds as their type box. The second row sits 26 px lower, at y =
    // 35.
    EXPECT_EQ (own.filterTypeBoxes[0]->getBounds(), juce::Rectangle<int> (4, 9, 64, 20));
    EXPECT_EQ (own.filterTypeArrows[0]->getBounds(), juce::Rectangle<int> (4, 9, 64, 20));
    EXPECT_EQ (own.filterTypeBoxes[1]->getBounds(), juce::Rectangle<int> (4, 35, 64, 20));
    EXPECT_EQ (own.parallelButton.getBounds(), juce::Rectangle<int> (73, 9, 18, 20));

    // At 6 x 6 there is no room for the second type box, so its bounds come out empty.
    own.setSize (6, 6);
    EXPECT_TRUE (own.filterTypeBoxes[1]->getBounds().isEmpty());

    // Resonance steps by 0.01. Cutoff is continuous (interval 0) with a non-linear skew.
    EXPECT_EQ (own.resKnobs[0]->getInterval(), 0.01);
    EXPECT_EQ (own.cutoffKnobs[1]->getInterval(), 0.0);
    EXPECT_NE (own.cutoffKnobs[1]->getSkewFactor(), 1.0);
    for (const auto* name : {"cutoffKnob2", "filterKeyTrackKnob1", "masterFilterCutoffKnob",
                             "masterFilterResKnob", "filterTypeComboBoxArrows2", "seriesFilterButton"})
        EXPECT_NE (find (own, name), nullptr) << name;
}
