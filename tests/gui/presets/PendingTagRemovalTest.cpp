/*
 * Tests that a pending tag removal remembers the column and value the menu showed, even across a
 * rescan. The pair is removed from preset files only on a yes answer.
 */
#include "gui/presets/PendingTagRemoval.h"
#include "PresetUiFixture.h"

namespace
{
using PendingTagRemovalTest = PresetUiFixture;

// Each preset file becomes "name:contents", sorted case-sensitively, so two snapshots compare
// entry by entry.
juce::StringArray fileTexts (const juce::File& root)
{
    juce::StringArray texts;
    for (const auto& f : root.findChildFiles (juce::File::findFiles, true, "*.SndPr"))
        texts.add (f.getFileName() + ":" + f.loadFileAsString());
    texts.sort (false);
    return texts;
}
} // namespace

TEST_F (PendingTagRemovalTest, RemovesThePairTheMenuShowedAndNothingElse)
{
    makeList();
    const auto before = fileTexts (files.root);

    // The menu showed the authors; then the selector switched to user tags and a rescan ran.
    PendingTagRemoval removal;
    removal.menuShown ("Author", list->getColumnValues ("Author"));
    ASSERT_TRUE (removal.itemChosen (2)); // "Bo"
    list->rescan ({});
    ASSERT_TRUE (runMessageLoopUntil ([&] { return !list->isScanning(); }, 10000));

    removal.answer (false, *list); // cancel: no file changes, nothing pending
    EXPECT_FALSE (removal.isPending());
    EXPECT_EQ (fileTexts (files.root), before);

    // The choice is made again because the cancel left nothing pending.
    ASSERT_TRUE (removal.itemChosen (2));
    EXPECT_EQ (removal.getColumn(), "Author");
    EXPECT_EQ (removal.getValue(), "Bo");
    removal.answer (true, *list);
    const auto after = fileTexts (files.root);
    int changed = 0;
    // Comparing by index holds only while no file is added or renamed, so the sorted lists stay
    // aligned.
    for (int i = 0; i < after.size(); ++i)
        if (after[i] != before[i])
        {
            ++changed;
            EXPECT_TRUE (after[i].startsWith ("Bright Lead.SndPr"));
        }
    EXPECT_EQ (changed, 1);
    // The value is gone from the author column, while another column's value, "dark", is
    // untouched.
    EXPECT_FALSE (list->getColumnValues ("Author").contains ("Bo"));
    EXPECT_TRUE (list->getColumnValues ("UserTags").contains ("dark"));

    // Dismissed or stale ids leave nothing to remove.
    EXPECT_FALSE (removal.itemChosen (0));
    EXPECT_FALSE (removal.itemChosen (9));
}
