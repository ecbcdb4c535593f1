/*
 * Tests the four-macro panel against the processor's macro manager. Names are shown through a
 * static mapping: an empty name becomes the default name, and the first double blank becomes a
 * line break. A rename typed into any panel's label is stored exactly as typed, and every panel on
 * the same processor then shows it. Renames made off the message thread reach the labels only
 * after the message loop runs. Each panel registers one listener with the manager for as long as
 * it exists.
 */
#include "gui/RyxMacrosComponent.h"
#include "EditorFixture.h"

#include <thread>

using RyxMacrosComponentTest = EditorFixture;

// The index is zero-based, so index 2 falls back to "Macro 3". Only the first run of two blanks is
// replaced. "A   B" becomes "A", a newline, then the third blank and "B". "One  two  three" keeps
// its second double blank.
TEST_F (RyxMacrosComponentTest, NamesShowWithTheirDoubleBlankAsALineBreak)
{
    // clang-format off
    const struct { int index; const char* stored; const char* shown; } cases[] = {
        { 2, "",                  "Macro 3" },
        { 1, "Filter  Sweep",     "Filter\nSweep" },
        { 0, "A   B",             "A\n B" },
        { 3, "One  two  three",   "One\ntwo  three" },
        { 3, "Plain",             "Plain" },
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ (RyxMacrosComponent::displayName (c.index, c.stored), c.shown) << c.stored;
}

TEST_F (RyxMacrosComponentTest, ARenameIsStoredAsTypedAndShownInEveryPanel)
{
    RyxMacrosComponent editorPanel (*processor), browserPanel (*processor);
    EXPECT_EQ (editorPanel.labels[1].getText(), "Macro 2");
    // The flag is cleared first, so the later check proves that the rename itself marked the
    // preset as modified.
    processor->getPresetManager().setHasBeenModified (false);

    auto& label = editorPanel.labels[1];
    label.setText ("Filter  Sweep", juce::sendNotificationSync);
    EXPECT_EQ (processor->macroManager.getMacroName (1), "Filter  Sweep");
    EXPECT_EQ (browserPanel.labels[1].getText(), "Filter\nSweep");
    EXPECT_EQ (label.getText(), "Filter\nSweep");
    EXPECT_TRUE (processor->getPresetManager().hasBeenModified());

    // An empty name is stored as empty. Each panel then falls back to the index-based default
    // instead of showing a blank label.
    editorPanel.labels[2].setText ("", juce::sendNotificationSync);
    EXPECT_EQ (processor->macroManager.getMacroName (2), "");
    EXPECT_EQ (browserPanel.labels[2].getText(), "Macro 3");

    // Showing a name is no rename.
    editorPanel.showMacroName (0, "Shown only");
    EXPECT_EQ (processor->macroManager.getMacroName (0), "");
}

TEST_F (RyxMacrosComponentTest, ARenameOnAnotherThreadReachesTheLabelsOnTheMessageThread)
{
    RyxMacrosComponent panel (*processor);
    std::thread restore ([&] { processor->macroManager.setMacroName (3, "From a state"); });
    restore.join();
    // Just after the join the label still holds the default, so the new name is applied on the
    // message thread rather than on the thread that set it.
    EXPECT_EQ (panel.labels[3].getText(), "Macro 4");
    EXPECT_TRUE (runMessageLoopUntil ([&] { return panel.labels[3].getText() == "From a state"; }));
}

TEST_F (RyxMacrosComponentTest, KnobsAreBoundToTheMacrosWithUndo)
{
    RyxMacrosComponent panel (*processor);
    EXPECT_EQ (panel.getName(), "MacrosComponent");
    for (int i = 0; i < 4; ++i)
    {
        auto* knob = panel.knobs[i];
        EXPECT_EQ (knob->getName(), "macroKnob" + juce::String (i + 1));
        EXPECT_EQ (knob->parameter, processor->macros[(size_t) i]);
        EXPECT_EQ (knob->undoManager, &processor->undoManager);
        EXPECT_DOUBLE_EQ (knob->getInterval(), 0.01);
        EXPECT_EQ (panel.labels[(size_t) i].getName(), "macroNameLabel" + juce::String (i + 1));
    }
    // Building a second panel adds exactly one listener, and destroying it at the end of the block
    // removes that listener again.
    const auto before = processor->macroManager.getNumListeners();
    {
        RyxMacrosComponent another (*processor);
        EXPECT_EQ (processor->macroManager.getNumListeners(), before + 1);
    }
    EXPECT_EQ (processor->macroManager.getNumListeners(), before);
}
