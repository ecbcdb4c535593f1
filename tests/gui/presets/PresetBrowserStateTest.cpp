/*
 * Tests reading and writing the preset browser's stored state through a properties file. Stored
 * strings, good or damaged, are read, then given to a fresh chooser and table, whose slot columns,
 * chosen categories and sort order are checked. Writing serialises the chooser's tree with the
 * table's state and stores it only when it differs from what is stored.
 */
#include "gui/presets/PresetBrowserState.h"
#include "PresetUiFixture.h"
#include "gui/presets/PresetChooserTableComponent.h"
#include "gui/presets/PresetListComponent.h"
#include "support/HangGuard.h"

namespace
{
class PresetBrowserStateTest : public PresetUiFixture
{
protected:
    PresetBrowserStateTest()
        : settings ([this] {
              juce::PropertiesFile::Options o;
              o.applicationName = "state";
              o.filenameSuffix = ".settings";
              o.folderName = files.roots.folder().getFullPathName();
              o.osxLibrarySubFolder = "Application Support";
              o.doNotSave = true; // the values alone matter here; a damaged one would not save
              return o;
          }())
    {
    }

    juce::String write (PresetChooserTableComponent& chooser, PresetListComponent& table)
    {
        // Serialises the chooser's tree and the table's state into one element and stores it.
        // Returns the stored string so tests can compare exact text.
        PresetBrowserState::write (settings, *PresetBrowserState::makeXml (chooser.stateTree, table.state));
        return settings.getValue (PresetBrowserState::settingsKey);
    }

    juce::PropertiesFile settings;
};
} // namespace

TEST_F (PresetBrowserStateTest, StoredStatesRestoreAsTheyShould)
{
    makeList();
    // clang-format off
    const struct
    {
        // The raw settings value for the case; sortColumn and forwards give the header sort it
        // should restore to.
        const char* stored;
        const char* slots;      // columns shown in slots 0..3 ("-": none)
        const char* categories; // chosen categories
        int sortColumn; bool forwards;
    } cases[] = {
        { "", "Categories Genres SubCategories Bank", "", 2, true },
        { "<editorState><chooserState><Column0 selectedRows=\"Pads;Leads\"/><Column1 type=\"4\"/>"
          "<Column2 type=\"7\"/><Column3 type=\"1\"/></chooserState></editorState>",
          "Categories Author - UserTags", "Leads;Pads", 2, true },
        { "<editorState><presetListState sortColumnId=\"0\" isSortedForwards=\"0\"/></editorState>",
          "Categories Genres SubCategories Bank", "", 2, true },
        { "<editorState><presetListState sortColumnId=\"1\" isSortedForwards=\"0\"/></editorState>",
          "Categories Genres SubCategories Bank", "", 1, false },
        { "not xml", "Categories Genres SubCategories Bank", "", 2, true },
        // The framework's reader never returns from an instruction followed by text.
        { "<editorState><?p?>text</editorState>", "Categories Genres SubCategories Bank", "", 2, true },
    };
    // clang-format on
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored);
        // Fresh components for each case, so no state carries over between cases.
        PresetChooserTableComponent chooser (*list);
        PresetListComponent table (*list);
        runMessageLoopFor (20);
        settings.setValue (PresetBrowserState::settingsKey, juce::String (c.stored));

        const auto state = [&] {
            // The read is wrapped in a 30-second hang guard, which the processing-instruction case
            // needs.
            const HangGuard guard ("reading the browser's stored state", std::chrono::seconds (30));
            return PresetBrowserState::read (settings);
        }();
        chooser.setState (state);
        table.restoreState (state);
        runMessageLoopFor (30);

        juce::StringArray slots;
        // A missing slot prints as "-", as in case 2, where type 7 leaves slot 2 empty.
        for (int s = 0; s < 4; ++s)
            slots.add (chooser.getSlot (s) != nullptr ? chooser.getSlot (s)->columnName : "-");
        EXPECT_EQ (slots.joinIntoString (" "), c.slots);
        // Restored values follow row order, so the stored "Pads;Leads" reads back as "Leads;Pads".
        EXPECT_EQ (chooser.getSlot (0)->getSelectedValues().joinIntoString (";"), c.categories);
        // A stored sort column 0 falls back to column 2 forwards, while column 1 backwards is kept
        // as stored.
        EXPECT_EQ (table.table.getHeader().getSortColumnId(), c.sortColumn);
        EXPECT_EQ (table.table.getHeader().isSortedForwards(), c.forwards);
    }
}

TEST_F (PresetBrowserStateTest, WritesOnlyWhatChangedAndLeavesOutEmptyChoices)
{
    makeList();
    PresetChooserTableComponent chooser (*list);
    PresetListComponent table (*list);
    runMessageLoopFor (20);

    chooser.setState (PresetBrowserState::read (settings)); // nothing stored: the default
    chooser.stateTree.getChild (1).setProperty ("selectedRows", "", nullptr); // "All" alone
    // The empty selectedRows on column 1 is left out of the text, which therefore matches the
    // default layout; the untouched table writes sort column 0, forwards.
    EXPECT_EQ (write (chooser, table),
               "<editorState><chooserState><Column0/><Column1 type=\"2\"/><Column2 type=\"3\"/>"
               "<Column3 type=\"0\"/></chooserState><presetListState sortColumnId=\"0\" "
               "isSortedForwards=\"1\"/></editorState>");

    // The same state with its attributes in another order is not written again.
    const juce::String reordered =
        "<editorState><chooserState><Column0/><Column1 type=\"2\"/>"
        "<Column2 type=\"3\"/><Column3 type=\"0\"/></chooserState>"
        "<presetListState isSortedForwards=\"1\" sortColumnId=\"0\"/></editorState>";
    settings.setValue (PresetBrowserState::settingsKey, reordered);
    // write returns false when the stored XML is equivalent, and leaves the stored string in its
    // own attribute order.
    EXPECT_FALSE (
        PresetBrowserState::write (settings, *PresetBrowserState::makeXml (chooser.stateTree, table.state)));
    EXPECT_EQ (settings.getValue (PresetBrowserState::settingsKey), reordered);
}
