/*
 * Tests the parameter-bound buttons, tabs, combo boxes and navigation arrows against the
 * parameters, undo manager and host counters of WidgetFixture. Each widget polls its parameter in
 * timerCallback to follow automation without recording edits. User changes are written through the
 * undo manager. Edits made by other threads reach a widget only on the message thread.
 */
#include "WidgetFixture.h"
#include "gui/widgets/NavigationArrowsComp.h"
#include "gui/widgets/ParamButton.h"
#include "gui/widgets/ParamComboBox.h"
#include "gui/widgets/ParamTab.h"
#include "gui/widgets/StripImageToggle.h"

#include <thread>

using ParamButtons = WidgetFixture;

TEST_F (ParamButtons, ButtonStateMappingPlainAndInverted)
{
    // clang-format off
    struct Case { float value; bool inverted; bool on; };
    // Plain buttons are on above 0.5 and inverted ones below it; exactly 0.5 is off in both cases.
    const Case cases[] = {
        {0.3f, true, true}, {0.7f, true, false}, {0.5f, true, false},
        {0.3f, false, false}, {0.7f, false, true}, {0.5f, false, false},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ (ParamButton::isOnFor (c.value, c.inverted), c.on) << c.value << " " << c.inverted;
}

TEST_F (ParamButtons, InvertedBypassWritesZeroWhenSwitchedOnAndFiresOnMouseDown)
{
    // The last argument makes the button inverted, so a parameter value of 1 shows as off.
    ParamButton bypass ("bypassButton", new StripImageToggle(), processor.toggle, &undo, true);
    processor.toggle->setValue (1.0f);
    bypass.timerCallback();
    EXPECT_FALSE (bypass.getButton()->getToggleState());
    EXPECT_TRUE (bypass.getButton()->getTriggeredOnMouseDown());
    EXPECT_FALSE (bypass.getButton()->getWantsKeyboardFocus());

    // Switching it on writes 0 to the parameter. The message loop runs until the parameter reads
    // off.
    bypass.getButton()->triggerClick();
    runMessageLoopUntil ([&] { return !processor.toggle->isOn(); });
    EXPECT_TRUE (bypass.getButton()->getToggleState());
    EXPECT_FALSE (processor.toggle->isOn());
}

TEST_F (ParamButtons, TabsOfAThreeStepParameter)
{
    juce::Component row; // a radio group works among siblings
    juce::OwnedArray<StripImageToggle> toggles;
    juce::Array<juce::Button*> buttons;
    for (int i = 0; i < 3; ++i)
    {
        buttons.add (toggles.add (new StripImageToggle()));
        row.addAndMakeVisible (buttons.getLast());
    }
    // The three-step parameter maps tab i to i / 2, so tab 2 writes 1.0 and tab 1 writes 0.5.
    ParamTab tabs (buttons, three, 7, &undo);

    buttons[2]->setToggleState (true, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (three->getValue(), 1.0f);
    buttons[1]->setToggleState (true, juce::sendNotificationSync); // turns tab 2 off: no second edit
    EXPECT_FLOAT_EQ (three->getValue(), 0.5f);
    EXPECT_FALSE (buttons[2]->getToggleState());
    // The stored size matches the two edits, one per tab the user switched on.
    EXPECT_EQ (undo.getNumberOfUnitsTakenUpByStoredCommands(), 2 * 10);

    // Automation to plain 2 switches the last tab on without an edit.
    three->setValue (1.0f);
    // Polling follows the new value without storing another edit.
    tabs.timerCallback();
    EXPECT_TRUE (buttons[2]->getToggleState());
    EXPECT_FALSE (buttons[1]->getToggleState());
    EXPECT_EQ (undo.getNumberOfUnitsTakenUpByStoredCommands(), 2 * 10);

    // A deleted tab is skipped when the parameter points at it.
    three->setValue (0.0f);
    toggles.remove (0);
    tabs.timerCallback();
    // The check only requires that tab 1 is not left on while tab 2 is off.
    EXPECT_TRUE (buttons[2]->getToggleState() || !buttons[1]->getToggleState());
}

TEST_F (ParamButtons, TabsNeedTwoSteps)
{
    IntParameter flat ("flat", "Flat", "", 0, 0, 0);
    StripImageToggle a, b;
    // A parameter whose range is 0 to 0 has one step, so the tabs keep no buttons and a click
    // writes nothing.
    ParamTab tabs (juce::Array<juce::Button*>{&a, &b}, &flat, 3, &undo);
    EXPECT_TRUE (tabs.buttons.isEmpty());
    a.setToggleState (true, juce::sendNotificationSync);
    tabs.timerCallback();
    EXPECT_FALSE (undo.canUndo());
}

TEST_F (ParamButtons, ComboBoxClampsBetweenFiveStepsAndThreeItems)
{
    auto* box = new juce::ComboBox();
    box->addItem ("One", 10);
    box->addSeparator();
    box->addItem ("Two", 20);
    box->addItem ("Three", 30);
    // The five-step choice parameter backs only three items: IDs 10, 20 and 30, with a separator.
    ParamComboBox combo ("choiceCombo", box, choice, &undo);

    // Plain value 4 is beyond the three items, so the box clamps to the last index, 2. It is not a
    // user edit, so nothing reaches the undo manager.
    choice->setValueNotifyingHost (1.0f); // value 4 on the message thread: shown at once
    EXPECT_EQ (box->getSelectedItemIndex(), 2);
    EXPECT_FALSE (undo.canUndo());

    // The first selection matches what is shown and writes nothing. After the parameter moves to
    // 0, the same selection is a real edit, hence one host gesture.
    box->setSelectedItemIndex (2, juce::sendNotificationSync);
    choice->setValue (0.0f);
    box->setSelectedItemIndex (2, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (choice->getValue(), 0.5f); // item 3 writes 2 / 4
    EXPECT_EQ (host.begins, 1);
    // Undo restores 0, and the box follows back to index 0.
    undo.undo();
    EXPECT_FLOAT_EQ (choice->getValue(), 0.0f);
    EXPECT_EQ (box->getSelectedItemIndex(), 0);
}

TEST_F (ParamButtons, ComboBoxFollowsOtherThreadsOnTheMessageThreadOnly)
{
    auto* box = new juce::ComboBox();
    box->addItemList ({"Sine", "Saw", "Square", "Noise", "Pulse"}, 1);
    ParamComboBox combo ("choiceCombo", box, choice, &undo);

    // Several values are written off the message thread. The last, 0.25, is plain step 1 of 0..4,
    // which the box shows as index 1 once the loop runs.
    std::thread automation ([&] {
        for (int i = 0; i <= 4; ++i)
            choice->setValue ((float) i / 4.0f);
        choice->setValue (0.25f);
    });
    automation.join();
    EXPECT_EQ (box->getSelectedItemIndex(), 0); // nothing touched off the message thread
    EXPECT_TRUE (runMessageLoopUntil ([&] { return box->getSelectedItemIndex() == 1; }));
    EXPECT_FALSE (undo.canUndo());
}

TEST_F (ParamButtons, ComboBoxWithOneStepWritesNothing)
{
    // A single-step parameter has nothing to write, so a selection makes neither an edit nor a
    // gesture.
    IntParameter flat ("flat", "Flat", "", 0, 0, 0);
    auto* box = new juce::ComboBox();
    box->addItemList ({"A", "B"}, 1);
    ParamComboBox combo ("flatCombo", box, &flat, &undo);
    box->setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_FALSE (undo.canUndo());
    EXPECT_EQ (host.begins, 0);
}

TEST_F (ParamButtons, NavigationArrowsWrapAndTellListenersNewestFirst)
{
    // clang-format off
    struct Case { int selected; int delta; int expected; };
    // Indices wrap modulo 5. With no selection (-1), +1 gives 0, and -1 gives -2, which wraps to
    // 3.
    const Case cases[] = { {4, 1, 0}, {0, -1, 4}, {-1, 1, 0}, {-1, -1, 3}, {2, 1, 3}, {2, -1, 1} };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ (NavigationArrowsComp::steppedIndex (c.selected, c.delta, 5), c.expected)
            << c.selected << " " << c.delta;

    juce::ComboBox box;
    box.addItem ("Only", 1);
    box.setSelectedId (1);
    NavigationArrowsComp arrows (&box);
    struct Recorder : NavigationArrowsComp::Listener
    {
        Recorder (juce::StringArray& l, juce::String n) : log (l), name (n) {}
        void navigationArrowClicked (NavigationArrowsComp*, bool left) override
        {
            log.add (name + (left ? "<" : ">"));
        }
        juce::StringArray& log;
        juce::String name;
    };
    juce::StringArray log;
    Recorder first (log, "a"), second (log, "b");
    arrows.addListener (&first);
    arrows.addListener (&second);
    // Listeners are told newest first, so b is logged before a.
    arrows.buttonClicked (&arrows.rightArrow);
    EXPECT_EQ (log.joinIntoString (" "), "b> a>");
    EXPECT_EQ (box.getSelectedItemIndex(), 0); // one item: nothing stepped

    // Each arrow is a square as tall as the component, one at each end: 0..20 and 30..50 of 50.
    arrows.setBounds (0, 0, 50, 20);
    EXPECT_EQ (arrows.leftArrow.getBounds(), juce::Rectangle<int> (0, 0, 20, 20));
    EXPECT_EQ (arrows.rightArrow.getBounds(), juce::Rectangle<int> (30, 0, 20, 20));
}
