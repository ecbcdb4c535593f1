/*
 * Tests the preset menu model and the load request against the fixture's list. rebuild fills a
 * popup menu nested bank by category, numbers its items from 1 in menu order, and maps each id to
 * a preset index in menuItemPresetIndices. step moves the current preset, from menuPosition once a
 * menu choice exists and through the visible list before that, wrapping at both ends. choose sets
 * the position, and PresetLoadRequest loads only the last of many current-preset notices once the
 * message loop runs.
 */
#include "gui/presets/PresetMenuModel.h"
#include "PresetUiFixture.h"
#include "gui/presets/PresetLoadRequest.h"

namespace
{
class PresetMenuModelTest : public PresetUiFixture
{
protected:
    juce::String currentName() const
    {
        const auto p = list->getCurrentPreset();
        return p != nullptr ? p->name : juce::String ("none");
    }

    /** The menu's items as "bank/category/name" in id order. */
    static juce::StringArray items (const juce::PopupMenu& menu, const juce::String& path = {})
    {
        // Walks the menu recursively, adding each submenu's text and a slash to the path, so a
        // leaf reads like "3 Pack A/Pads/Warm Pad".
        juce::StringArray found;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            if (item.subMenu != nullptr)
                found.addArray (items (*item.subMenu, path + item.text + "/"));
            else
                found.add (juce::String (item.itemID) + " " + path + item.text);
        }
        return found;
    }
};
} // namespace

TEST_F (PresetMenuModelTest, TheMenuGoesBankByBankCategoryByCategory)
{
    makeList();
    PresetMenuModel model;
    model.rebuild (*list);
    const auto banks = list->getColumnValues ("Bank");
    ASSERT_EQ (banks, juce::StringArray ({"Pack A", "Pack B"}));
    const auto categories = list->getColumnValues ("Categories");

    // Ids follow the menu; within a category, the database's order of all presets.
    juce::StringArray expected;
    // The expected ids run across the whole menu, and a preset is placed only by its first bank
    // and first category.
    int id = 1;
    for (const auto& bank : banks)
        for (const auto& category : categories)
            for (int i = 0; i < list->getNumPresets(); ++i)
                if (list->getPreset (i)->bank[0] == bank && list->getPreset (i)->categories[0] == category)
                    expected.add (juce::String (id++) + " " + bank + "/" + category + "/" +
                                  list->getPreset (i)->name);
    EXPECT_EQ (items (model.menu), expected);
    // Five entries: the four items' preset indices, plus -1 at index 0, since item ids start at 1.
    EXPECT_EQ (model.menuItemPresetIndices.size(), 5);
    EXPECT_EQ (model.menuItemPresetIndices[0], -1);
}

TEST_F (PresetMenuModelTest, SteppingWrapsThroughTheMenuOrTheVisibleList)
{
    makeList();
    PresetMenuModel model;
    model.rebuild (*list);
    auto nameOfItem = [&] (int id) { return list->getPreset (model.menuItemPresetIndices[id])->name; };

    // Before a menu choice: the visible list, with wrap-around.
    list->setCurrentPreset (list->getVisiblePreset (list->getNumVisiblePresets() - 1).get());
    // From the last visible preset, +1 wraps around to the first.
    model.step (+1, *list);
    EXPECT_EQ (currentName(), list->getVisiblePreset (0)->name);
    model.step (-1, *list);
    EXPECT_EQ (currentName(), list->getVisiblePreset (list->getNumVisiblePresets() - 1)->name);

    // clang-format off
    const struct { int chosen, delta, position; } cases[] = {
        { 4, +1, 1 }, // next after the last item: the first
        { 1, -1, 4 }, // previous after the first: the last
        { 2, +1, 3 },
        { 3, -1, 2 },
        { 9, +1, 1 }, // a position past a rebuilt menu
        { 5, -1, 4 }, // one past the end: previous gives the last
        { 9, -1, 1 },
    };
    // clang-format on
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.chosen) + " " + juce::String (c.delta));
        // Setting menuPosition by hand stands in for an earlier choice. The cases expect old plus
        // delta, with any result above the last item (4) going to 1 and any result below 1 going
        // to 4: 9 - 1 = 8 gives 1, while 5 - 1 = 4 stays 4.
        model.menuPosition = c.chosen;
        model.step (c.delta, *list);
        EXPECT_EQ (model.menuPosition, c.position);
        EXPECT_EQ (currentName(), nameOfItem (c.position));
    }

    // The last case left the position at 1, and a dismissal (id 0) keeps it there.
    model.choose (0, *list); // dismissed
    EXPECT_EQ (model.menuPosition, 1);
    model.choose (3, *list);
    EXPECT_EQ (currentName(), nameOfItem (3));
}

// marked drops every asterisk from the text and adds one only when the preset is modified and some
// text is left: "A*B*" becomes "AB*", while "*" becomes empty.
TEST (PresetMenuModel, TheModifiedMarkFollowsTheNameOnly)
{
    // clang-format off
    const struct { const char* text; bool modified; const char* shown; } cases[] = {
        { "Warm Pad",   true,  "Warm Pad*" },
        { "Warm Pad*",  false, "Warm Pad" },
        { "A*B*",       true,  "AB*" },
        { "",           true,  "" },
        { "*",          true,  "" },
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ (PresetMenuModel::marked (c.text, c.modified), c.shown) << c.text;
    // shownName removes only the extension, so "v1.2" stays; an empty File gives an empty name
    // even when modified.
    EXPECT_EQ (PresetMenuModel::shownName (juce::File ("/x/Bass v1.2.SndPr"), false), "Bass v1.2");
    EXPECT_EQ (PresetMenuModel::shownName (juce::File(), true), "");
}

TEST_F (PresetMenuModelTest, OnlyTheLastRequestedPresetLoadsAndTheLoadedOneNotAgain)
{
    makeList();
    juce::Array<juce::File> loads;
    juce::File loaded;
    // The first callback records each load and remembers the file; the second reports that file,
    // so the request can skip a preset that is already loaded.
    PresetLoadRequest request ([&] (const juce::File& f) { loads.add (loaded = f); }, [&] { return loaded; });

    for (int i = 0; i < list->getNumPresets(); ++i)
        request.presetBecameCurrent (list->getPreset (i).get());
    // Many notices before the loop runs end in a single load of the last preset's file.
    runMessageLoopFor (30);
    ASSERT_EQ (loads.size(), 1);
    EXPECT_EQ (loads[0], list->getPreset (list->getNumPresets() - 1)->file);

    // Neither the preset already loaded nor a null preset starts a load.
    request.presetBecameCurrent (list->getPreset (list->getNumPresets() - 1).get()); // loaded already
    request.presetBecameCurrent (nullptr);
    runMessageLoopFor (30);
    EXPECT_EQ (loads.size(), 1);
}
