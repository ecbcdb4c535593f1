/*
 * Tests the tag edit table, a row of list-box columns, one per preset attribute, bound to a
 * PresetsList and following its current preset. makeBrowserTable builds three columns, with
 * UserTags and Author sharing the last place; setLastColumn picks which of the two is shown. The
 * click helper toggles rows in multi-value columns and picks one row alone in single-value ones.
 * By default each change is written into the current preset's file; a keptInMemory table only
 * keeps the choice. Row 0, "None", stands for an empty list, and after a failed write the columns
 * show what the preset holds.
 */
#include "gui/presets/PresetTagEditTableComponent.h"
#include "PresetUiFixture.h"
#include "gui/WriteFailureAlert.h"
#include "presets/PresetColumns.h"

namespace
{
class PresetTagEditTest : public PresetUiFixture
{
protected:
    std::unique_ptr<PresetTagEditTableComponent> makeBrowserTable()
    {
        auto t = std::make_unique<PresetTagEditTableComponent> (
            juce::StringArray ({"Categories", "SubCategories", "Genres"}),
            juce::StringArray ({"UserTags", "Author"}), 152, 15);
        t->setBounds (0, 0, 608, 300);
        t->setPresetsList (list.get());
        t->setLastColumn ("UserTags");
        return t;
    }

    static void click (OnePresetTagEditColumn& column, const juce::String& value)
    {
        // A value not in the column gives -1 from indexOf, which jmax turns into row 0, the "None"
        // row.
        click (column, juce::jmax (0, column.model.values.indexOf (value)));
    }

    static void click (OnePresetTagEditColumn& column, int row)
    {
        // As a click does: toggling rows where clicks toggle, else choosing the row alone.
        if (!PresetColumns::takesFirstValueOnly (column.columnName))
            column.listBox.flipRowSelection (row);
        else
            column.listBox.selectRow (row);
        // Lets the selection change reach the column and any file write finish before the caller
        // checks.
        runMessageLoopFor (40);
    }

    static juce::String header (const juce::File& f)
    {
        auto xml = juce::parseXML (f);
        xml->deleteAllChildElements();
        return xml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    }
};
} // namespace

TEST_F (PresetTagEditTest, ClicksRewriteTheCurrentPresetsAttributes)
{
    makeList();
    auto t = makeBrowserTable();
    auto& genres = *t->findColumn ("Genres");
    // Four genre rows, with "None" first.
    ASSERT_EQ (genres.model.values.size(), 4);
    EXPECT_EQ (genres.model.values[0], "None");

    const auto pad = presetNamed ("Warm Pad");
    list->setCurrentPreset (pad.get());
    // The columns already show the current preset's stored genres.
    EXPECT_EQ (genres.getSelectedValues(), juce::StringArray ("Ambient"));

    // clang-format off
    const struct { const char* column; const char* value; const char* attribute; const char* written; } steps[] = {
        { "Genres",     "Techno",  "genres",     "Ambient;Techno" },
        { "Genres",     "Ambient", "genres",     "Techno" },
        { "Genres",     "Techno",  "genres",     "" },      // the last genre off: an empty list
        { "Categories", "Leads",   "categories", "Leads" },
        { "Categories", "Bass",    "categories", "Bass" },  // single choice: Leads goes
        { "Categories", "None",    "categories", "" },
    };
    // clang-format on
    for (const auto& s : steps)
    {
        SCOPED_TRACE (juce::String (s.column) + " " + s.value);
        auto before = juce::parseXML (pad->file);
        // Genres toggle, so Techno is added to Ambient and then each is taken off in turn, down to
        // an empty list; Categories take one value, so Bass replaces Leads.
        click (*t->findColumn (s.column), s.value);
        auto after = juce::parseXML (pad->file);
        EXPECT_EQ (after->getStringAttribute (s.attribute), s.written);
        // With the expected value put on the old copy, equivalence proves that nothing else in the
        // file changed.
        before->setAttribute (s.attribute, s.written);
        EXPECT_TRUE (after->isEquivalentTo (before.get(), false)); // only that attribute changed
    }
    // With every genre off, the "None" row is selected.
    EXPECT_TRUE (genres.listBox.isRowSelected (0));
}

TEST_F (PresetTagEditTest, TheLastPlaceShowsUserTagsOrAuthor)
{
    makeList();
    auto t = makeBrowserTable();
    auto* tags = t->findColumn ("UserTags");
    auto* author = t->findColumn ("Author");
    EXPECT_TRUE (tags->isVisible());
    // The last place comes after three columns of 152, at x 456, and is 152 - 15 = 137 wide.
    EXPECT_EQ (tags->getBounds(), juce::Rectangle<int> (456, 0, 137, 300));
    t->setLastColumn ("Author");
    EXPECT_FALSE (tags->isVisible());
    EXPECT_TRUE (author->isVisible());
    EXPECT_EQ (author->getBounds(), juce::Rectangle<int> (456, 0, 137, 300));
    // An unknown name leaves Author showing.
    t->setLastColumn ("Nothing");
    EXPECT_TRUE (author->isVisible());
}

TEST_F (PresetTagEditTest, TheSavePanelsTableKeepsItsChoicesInMemory)
{
    makeList();
    PresetTagEditTableComponent t ({"Genres", "SubCategories", "UserTags"}, {}, 143, 27,
                                   PresetTagEditTableComponent::Choices::keptInMemory);
    t.setName ("saveAsTagEditTable");
    t.setBounds (0, 0, 600, 200);
    t.setPresetsList (list.get());
    // With 143 and 27, the second column starts at x 143 and is 143 - 27 = 116 wide.
    EXPECT_EQ (t.findColumn ("SubCategories")->getBounds(), juce::Rectangle<int> (143, 0, 116, 200));

    const auto pad = presetNamed ("Warm Pad");
    list->setCurrentPreset (pad.get());
    const auto bytes = pad->file.loadFileAsString();
    auto& genres = *t.findColumn ("Genres");
    click (genres, "Pop");
    click (genres, "Techno");
    // Warm Pad's Ambient plus Pop and Techno make three selected values, yet the file's bytes are
    // unchanged.
    EXPECT_EQ (genres.getSelectedValues().size(), 3);
    EXPECT_EQ (pad->file.loadFileAsString(), bytes);
}

TEST_F (PresetTagEditTest, TwoTablesBothFollowTheirPreset)
{
    makeList();
    auto a = makeBrowserTable();
    auto b = makeBrowserTable();
    const auto pad = presetNamed ("Warm Pad");
    list->setCurrentPreset (pad.get());

    // A change of the record reaches both tables: neither took the other's registration away.
    pad->setGenres ({"Pop"});
    runMessageLoopFor (40);
    EXPECT_EQ (a->findColumn ("Genres")->getSelectedValues(), juce::StringArray ("Pop"));
    EXPECT_EQ (b->findColumn ("Genres")->getSelectedValues(), juce::StringArray ("Pop"));
}

TEST_F (PresetTagEditTest, ClearingTagsAfterARescanTouchesNoDroppedRecord)
{
    makeList();
    auto t = makeBrowserTable();
    list->setCurrentPreset (presetNamed ("Warm Pad").get());
    list->rescan ({});
    ASSERT_TRUE (runMessageLoopUntil ([&] { return !list->isScanning(); }, 10000));
    runMessageLoopFor (40);
    // After the rescan, the table still has a current preset to work through.
    ASSERT_NE (t->currentPreset, nullptr);
    t->currentPreset->setGenres ({});
    runMessageLoopFor (40);
    // Clearing the genres through that record shows up in the column as the "None" row.
    EXPECT_TRUE (t->findColumn ("Genres")->listBox.isRowSelected (0));
}

TEST_F (PresetTagEditTest, AfterAFailedWriteTheColumnsShowTheStoredTags)
{
    const auto file =
        PresetTestFiles::makeUnwritable (files.root.getChildFile ("Factory/Pack A/Warm Pad.SndPr"));
    ASSERT_TRUE (file.existsAsFile());
    const auto text = file.loadFileAsString();
    makeList();
    auto t = makeBrowserTable();
    const auto pad = presetNamed (file.getFileNameWithoutExtension());
    ASSERT_NE (pad, nullptr);
    list->setCurrentPreset (pad.get());

    // clang-format off
    const struct { const char* column; const char* value; juce::StringArray stored; } clicks[] = {
        { "Genres",     "Techno",  {"Ambient"} },  // one more
        { "Genres",     "Ambient", {"Ambient"} },  // the last one off
        { "Categories", "Leads",   {"Pads"} },     // single choice
        { "Categories", "None",    {"Pads"} },
        { "UserTags",   "dark",    {} },           // none stored: "None" stays chosen
    };
    juce::StringArray told;
    const auto shown = WriteFailureAlert::fallback();
    WriteFailureAlert::fallback() = [&] (const juce::String& title, const juce::String& message) {
        told.add (title + ": " + message);
    };
    const WriteFailures::UnprivilegedAccess normalUser;
    // clang-format on
    for (const auto& c : clicks)
    {
        SCOPED_TRACE (juce::String (c.column) + " " + c.value);
        auto& column = *t->findColumn (c.column);
        click (column, c.value);
        // The record, the selected values and the selected row count all match what was stored
        // before; with nothing stored, one row, "None", stays selected.
        EXPECT_EQ (pad->listForColumn (c.column), c.stored);
        EXPECT_EQ (column.getSelectedValues(), c.stored);
        EXPECT_EQ (column.listBox.getNumSelectedRows(), juce::jmax (1, c.stored.size()));
    }
    // The unwritable file still holds its original bytes.
    EXPECT_EQ (file.loadFileAsString(), text);
    // Each failed write is told, with the file and the reason.
    ASSERT_FALSE (told.isEmpty());
    for (const auto& message : told)
        EXPECT_EQ (message,
                   "Tags not saved: " + file.getFullPathName() + "\nYou have no permission to write there.");
    // Restores the alert callback for later tests.
    WriteFailureAlert::fallback() = shown;
}
