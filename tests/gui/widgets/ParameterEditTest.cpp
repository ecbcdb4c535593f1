/*
 * Tests how parameter widgets turn user edits into undo transactions and host gestures. Each test
 * builds a widget on a fixture parameter, drives it by clicks, drags or direct calls, and then
 * reads the host listener's counters and the undo manager. Widgets are pulled up to date with
 * host-side values by calling timerCallback directly instead of waiting for a timer. The last test
 * checks ModifyParamAction itself: its size, that it notifies the host even when nothing changes,
 * and that it never merges with another action.
 */
#include "WidgetFixture.h"
#include "core/ModifyParamAction.h"
#include "gui/widgets/ParamButton.h"
#include "gui/widgets/ParamSlider.h"
#include "gui/widgets/StripImageToggle.h"

namespace
{
// Undoes every step until none is left and returns how many there were. This empties the history,
// so afterwards the parameter sits at its oldest recorded state.
int countTransactions (juce::UndoManager& undo)
{
    int n = 0;
    while (undo.canUndo())
    {
        undo.undo();
        ++n;
    }
    return n;
}
} // namespace

using ParameterEdit = WidgetFixture;

TEST_F (ParameterEdit, ButtonClickedTwiceIsTwoTransactionsUndoneOneAtATime)
{
    ParamButton button ("toggleButton", new StripImageToggle(), processor.toggle, &undo, false);
    button.getButton()->triggerClick();
    // The test does not assume the click reaches the parameter synchronously, so it spins the
    // message loop until the value flips.
    runMessageLoopUntil ([&] { return processor.toggle->isOn(); });
    button.getButton()->triggerClick();
    runMessageLoopUntil ([&] { return !processor.toggle->isOn(); });
    // Each click is its own gesture, so two clicks give two begins and two ends.
    EXPECT_EQ (host.begins, 2);
    EXPECT_EQ (host.ends, 2);

    undo.undo();
    EXPECT_TRUE (processor.toggle->isOn()); // the state after the first click
    undo.undo();
    EXPECT_FALSE (processor.toggle->isOn());
    EXPECT_FALSE (undo.canUndo());
}

TEST_F (ParameterEdit, DragThroughFiftyValuesIsOneTransactionInOneGesture)
{
    ParamSlider slider (processor.cutoff, juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox, &undo);
    const float before = processor.cutoff->getValue();

    slider.startedDragging();
    // Fifty steps at proportions 0.01 to 0.50, so the last value written is the one at proportion
    // 0.5.
    for (int i = 1; i <= 50; ++i)
        slider.setValue (slider.proportionOfLengthToValue (0.01 * i), juce::sendNotificationSync);
    slider.stoppedDragging();

    EXPECT_EQ (host.begins, 1);
    EXPECT_EQ (host.ends, 1);
    EXPECT_EQ (host.changesOutsideGesture, 0);
    // Each ModifyParamAction reports 10 units, so 500 units means all fifty actions are stored
    // separately inside the one transaction that a single undo reverts.
    EXPECT_EQ (undo.getNumberOfUnitsTakenUpByStoredCommands(), 50 * 10);
    const float last = processor.cutoff->getValue();
    EXPECT_NEAR (last, 0.5f, 1.0e-6f);

    undo.undo();
    EXPECT_EQ (processor.cutoff->getValue(), before); // exact, not the display's rounding
    EXPECT_FALSE (undo.canUndo());
    undo.redo();
    EXPECT_EQ (processor.cutoff->getValue(), last);
}

TEST_F (ParameterEdit, DoubleClickSetsTheDefaultInOneTransaction)
{
    ParamSlider slider (processor.gain, juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox, &undo);
    slider.setBounds (0, 0, 40, 40);
    // Set from the host side, which records no undo step; timerCallback then brings the slider up
    // to 0.9 before the double-click.
    processor.gain->setValueNotifyingHost (0.9f);
    slider.timerCallback();

    slider.mouseDoubleClick (mouseEventAt (slider, {20.0f, 20.0f}, {}, 2));
    EXPECT_NEAR (processor.gain->getValue(), processor.gain->getDefaultValue(), 1.0e-5f);
    // Counting the transactions also undoes the one, so the next check proves it restores the 0.9
    // set before the double-click.
    EXPECT_EQ (countTransactions (undo), 1);
    EXPECT_NEAR (processor.gain->getValue(), 0.9f, 1.0e-6f);
}

TEST_F (ParameterEdit, FollowingAutomationRecordsNothing)
{
    ParamSlider slider (processor.unit, juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox, &undo);
    ParamButton button ("toggleButton", new StripImageToggle(), processor.toggle, &undo, false);
    processor.unit->setValueNotifyingHost (0.25f);
    processor.toggle->setValueNotifyingHost (1.0f);
    // Taken after the host-side sets, so an unchanged count shows that the widgets sent nothing
    // back while following.
    const int hostChanges = host.changes;

    slider.timerCallback();
    button.timerCallback();
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.25);
    EXPECT_TRUE (button.getButton()->getToggleState());
    EXPECT_FALSE (undo.canUndo());
    EXPECT_EQ (host.changes, hostChanges);
    EXPECT_EQ (host.begins, 0);
}

TEST_F (ParameterEdit, WithoutAnUndoManagerTheSetHappensInsideAGesture)
{
    // With a null undo manager the slider writes the parameter directly, but still between a
    // gesture begin and end.
    ParamSlider slider (processor.unit, juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox, nullptr);
    slider.startedDragging();
    slider.setValue (0.75, juce::sendNotificationSync);
    EXPECT_TRUE (host.inGesture);
    slider.stoppedDragging();

    EXPECT_FLOAT_EQ (processor.unit->getValue(), 0.75f);
    EXPECT_EQ (host.begins, 1);
    EXPECT_EQ (host.ends, 1);
    EXPECT_EQ (host.changesOutsideGesture, 0);
    EXPECT_FALSE (undo.canUndo());
}

TEST_F (ParameterEdit, AnUnchangedValueStillRecordsAndTellsTheHost)
{
    // Old and new values are both 0, yet perform and undo each still send one change to the host.
    PluginParameter::ModifyParamAction action (processor.unit, 0.0f, 0.0f);
    EXPECT_EQ (action.getSizeInUnits(), 10);
    EXPECT_TRUE (action.perform());
    EXPECT_EQ (host.changes, 1);
    EXPECT_TRUE (action.undo());
    EXPECT_EQ (host.changes, 2);
    // Coalescing with itself returns nullptr, so the undo manager keeps every such action
    // separate, as the 500 units above show.
    EXPECT_EQ (action.createCoalescedAction (&action), nullptr);
}
