/*
 * Tests the master strip. Its four knobs drive the master equaliser's band gains as undoable
 * edits. Its bypass button shows the inverse of the processor's eqActive parameter, which it reads
 * when its timer fires. A click on the bypass button changes the parameter as a single undo step.
 * The edit button switches the display's page tab bar to the equaliser page, which makes the
 * equaliser editor visible.
 */
#include "gui/RyxMasterComponent.h"
#include "EditorFixture.h"
#include "fx/RyxFxProcessor.h"
#include "gui/panels/EqComponent.h"
#include "gui/panels/RyxLcdComponent.h"

using RyxMasterComponentTest = EditorFixture;

TEST_F (RyxMasterComponentTest, TheBypassIsOnWhileTheEqualiserIsOffAndEditsAreUndoable)
{
    auto editor = makeEditor();
    RyxMasterComponent master (*editor, *processor);
    EXPECT_EQ (master.getName(), "MasterComponent");
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ (master.knobs[k]->getName(), "eqKnob" + juce::String (k + 1));
        EXPECT_EQ (master.knobs[k]->parameter, processor->fx->masterEq.bandParameters.gain[(size_t) k]);
        EXPECT_EQ (master.knobs[k]->undoManager, &processor->undoManager);
        EXPECT_DOUBLE_EQ (master.knobs[k]->getInterval(), 0.01);
    }

    auto& bypass = *master.bypassButton;
    EXPECT_EQ (bypass.getName(), "masterBypassEQButton");
    processor->eqActive->setValueNotifyingHost (0.0f);
    // The timer callback is called directly, so the button reads eqActive now instead of waiting
    // for its timer.
    bypass.timerCallback();
    EXPECT_TRUE (bypass.getButton()->getToggleState());

    // With the history cleared, canUndo turning false after one undo shows that the click made
    // exactly one undo step.
    processor->undoManager.clearUndoHistory();
    bypass.getButton()->triggerClick();
    // The click reaches the parameter only once the message loop has run.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return processor->eqActive->isOn(); }));
    EXPECT_FALSE (bypass.getButton()->getToggleState());
    processor->undoManager.undo();
    EXPECT_FALSE (processor->eqActive->isOn());
    EXPECT_FALSE (processor->undoManager.canUndo());
}

TEST_F (RyxMasterComponentTest, EditOpensTheEqualiserPageOfTheDisplay)
{
    auto editor = makeEditor();
    auto& pages = *editor->lcd->topTabBar;
    // This is an ASSERT because the page checks below rely on this tab bar being the one the
    // master strip switches.
    ASSERT_EQ (pages.getName(), RyxMasterComponent::pageTabBarName);

    editor->masterComponent->buttonClicked (&editor->masterComponent->editButton);
    EXPECT_EQ (pages.getCurrentTabIndex(), RyxMasterComponent::equaliserPage);
    runMessageLoopUntil ([&] { return editor->eqEditor->isVisible(); });
    EXPECT_TRUE (editor->eqEditor->isVisible());
}
