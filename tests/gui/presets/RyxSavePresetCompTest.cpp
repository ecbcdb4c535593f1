/*
 * Tests the save-preset panel on top of a fixture that supplies a preset list and a files root.
 * makePanel must run first: it builds the list, then a panel given that list, the "User" folder,
 * the ".SndPr" extension and the "User Presets" subfolder name, and registers a SaveLog that
 * records each reported target. saveAs types a name with change notification, clicks save and
 * pumps the message loop, so the panel's asynchronous reactions land before the checks. Tests read
 * the panel's public editors, buttons and confirmation overlay directly.
 */
#include "gui/presets/RyxSavePresetComp.h"
#include "PresetUiFixture.h"

namespace
{
struct SaveLog : RyxSavePresetComp::Listener
{
    // Targets are kept in order, so a test can check that exactly one save was reported and to
    // which file.
    void savePresetConfirmed (RyxSavePresetComp*, const juce::File& target) override { targets.add (target); }
    juce::Array<juce::File> targets;
};

class RyxSavePresetCompTest : public PresetUiFixture
{
protected:
    RyxSavePresetComp& makePanel()
    {
        makeList();
        panel =
            std::make_unique<RyxSavePresetComp> (nullptr, list.get(), userFolder(), ".SndPr", "User Presets");
        panel->setSize (420, 190);
        panel->addListener (&log);
        return *panel;
    }

    juce::File userFolder() const { return files.root.getChildFile ("User"); }

    void saveAs (const juce::String& name)
    {
        // Passing true sends the text-changed message, so the panel re-checks the name as if it
        // had been typed.
        panel->nameEditor.setText (name, true);
        panel->saveButton.triggerClick();
        // 30 ms of message loop lets queued callbacks, such as the enabling of the save button,
        // run before the test looks.
        runMessageLoopFor (30);
    }

    std::unique_ptr<RyxSavePresetComp> panel;
    SaveLog log;
};
} // namespace

TEST_F (RyxSavePresetCompTest, NamesBecomeLegalFilesInsideTheUserPresets)
{
    auto& p = makePanel();
    // Making the panel is enough to create this subfolder under the user folder.
    const auto folder = userFolder().getChildFile ("User Presets");
    EXPECT_TRUE (folder.isDirectory());
    EXPECT_EQ (p.getTagEditTable().getName(), "saveAsTagEditTable");

    // clang-format off
    const struct { const char* typed; const char* file; } cases[] = {
        { "Bass.old", "Bass.old.SndPr" },
        { "a/b:c?",   "abc.SndPr" },
        { "",         nullptr },
        { ".",        nullptr },
        { "..",       nullptr },
        { " . ",      nullptr },
    };
    // clang-format on
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        // Cleared for each case, so each case sees only the save it caused.
        log.targets.clear();
        saveAs (c.typed);
        if (c.file == nullptr)
        {
            // A name that reduces to nothing or only dots leaves save disabled, and the click
            // reports no target.
            EXPECT_FALSE (p.saveButton.isEnabled());
            EXPECT_TRUE (log.targets.isEmpty());
        }
        else
        {
            EXPECT_TRUE (p.saveButton.isEnabled());
            // "a/b:c?" loses its illegal characters to become abc.SndPr, and "Bass.old" keeps its
            // dot, with the extension appended after it.
            EXPECT_EQ (log.targets, juce::Array<juce::File> ({folder.getChildFile (c.file)}));
        }
    }
}

TEST_F (RyxSavePresetCompTest, AnExistingTargetIsOnlyReplacedWhenConfirmed)
{
    auto& p = makePanel();
    const auto existing = userFolder().getChildFile ("User Presets/Mine.SndPr");
    // A file already at the target makes the panel ask before reporting the save.
    existing.replaceWithText ("<RYX2/>");

    saveAs ("Mine");
    EXPECT_TRUE (p.confirmation.isVisible());
    EXPECT_TRUE (log.targets.isEmpty());
    // Cancel hides the question without saving and keeps the typed name for another try.
    p.confirmation.cancelButton.triggerClick();
    runMessageLoopFor (30);
    EXPECT_FALSE (p.confirmation.isVisible());
    EXPECT_TRUE (log.targets.isEmpty());
    EXPECT_EQ (p.nameEditor.getText(), "Mine");

    saveAs ("Mine");
    // Confirming reports the existing file itself as the target, not a renamed copy.
    p.confirmation.confirmButton.triggerClick();
    runMessageLoopFor (30);
    EXPECT_FALSE (p.confirmation.isVisible());
    EXPECT_EQ (log.targets, juce::Array<juce::File> ({existing}));
}

TEST_F (RyxSavePresetCompTest, FollowsTheCurrentPresetAndScales)
{
    auto& p = makePanel();
    // Setting the list's current preset fills the name, category and tag choices from that preset.
    list->setCurrentPreset (presetNamed ("Warm Pad").get());
    EXPECT_EQ (p.nameEditor.getText(), "Warm Pad");
    EXPECT_EQ (p.getCategoryText(), "Pads");
    EXPECT_EQ (p.getTagEditTable().findColumn ("Genres")->getSelectedValues(), juce::StringArray ("Ambient"));

    // Clearing tags empties the panel's choices, never the loaded preset's file.
    const auto bytes = presetNamed ("Warm Pad")->file.loadFileAsString();
    p.clearTagsButton.triggerClick();
    runMessageLoopFor (30);
    EXPECT_TRUE (p.getTagEditTable().findColumn ("Genres")->getSelectedValues().isEmpty());
    EXPECT_EQ (presetNamed ("Warm Pad")->file.loadFileAsString(), bytes);

    // The expected bounds and font height are the layout of the 420 x 190 panel at scale 2.
    p.setUiScale (2.0f);
    EXPECT_EQ (p.saveButton.getBounds(), juce::Rectangle<int> (170, 314, 144, 36));
    EXPECT_FLOAT_EQ (p.nameEditor.getFont().getHeight(), 20.0f);
}
