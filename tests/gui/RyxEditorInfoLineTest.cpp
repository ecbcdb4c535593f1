/*
 * Tests the info line, which is the text of controlInfoLabel, as the editor receives pointer
 * events for the controls below it. It also tests how presses and the closeMenusWhenLeftOrMoved
 * tick close the about box and popup menus. eventOn builds the synthetic events. isInForeground is
 * replaced by a lambda, so each test decides whether the host counts as in front.
 */
#include "EditorFixture.h"
#include "gui/arp/ArpEditor.h"
#include "gui/panels/RyxLcdComponent.h"
#include "gui/widgets/ParamButton.h"

namespace
{
// A single, undragged event at (2, 2) in target's own coordinates, with target as both the event
// component and the originating component.
juce::MouseEvent eventOn (juce::Component& target, juce::ModifierKeys mods = {})
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {2.0f, 2.0f}, mods, 1.0f,
                             0.0f, 0.0f, 0.0f, 0.0f, &target, &target, now, {2.0f, 2.0f}, now, 1, false);
}

class RyxEditorInfoLineTest : public EditorFixture
{
protected:
    void SetUp() override { editor = makeEditor(); }
    juce::String line() const { return editor->controlInfoLabel->getText(); }
    std::unique_ptr<RyxEditor> editor;
};
} // namespace

TEST_F (RyxEditorInfoLineTest, TheLineNamesTheControlUnderThePointer)
{
    auto* knob = dynamic_cast<ParamSlider*> (find (*editor, "eqKnob2"));
    ASSERT_NE (knob, nullptr);
    auto* p = knob->parameter;
    editor->mouseEnter (eventOn (*knob));
    // The name is asked for with at most 30 characters, then ": " and the text of the current
    // value.
    EXPECT_EQ (line(), p->getName (30) + ": " + p->getText (p->getValue(), 0));
    editor->mouseExit (eventOn (*knob));
    EXPECT_EQ (line(), "");

    // A wrapped switch shows its parameter; a plain component leaves the line as it is.
    auto* bypass = dynamic_cast<ParamButton*> (find (*editor, "masterBypassEQButton"));
    ASSERT_NE (bypass, nullptr);
    editor->mouseEnter (eventOn (*bypass->getButton()));
    EXPECT_TRUE (line().startsWith (bypass->parameter->getName (30) + ": "));
    // The keyboard has no parameter, so the previous text stays.
    editor->mouseEnter (eventOn (*editor->keyboard));
    EXPECT_TRUE (line().startsWith (bypass->parameter->getName (30)));

    // The arpeggiator's step row: its text stays after the pointer leaves it.
    auto& steps = *editor->arpEditorPage->velocitySliders;
    // The step row shows its bubbleText on a move and keeps it after the pointer leaves.
    steps.bubbleText = "64";
    editor->mouseMove (eventOn (steps));
    EXPECT_EQ (line(), "64");
    editor->mouseExit (eventOn (steps));
    EXPECT_EQ (line(), "64");

    // Names longer than 30 characters are cut.
    FloatParameter longName ("longName", "A parameter with a rather long name indeed", {}, 0.0f, 1.0f, 0.5f);
    editor->showParameterInfo (&longName);
    EXPECT_TRUE (line().startsWith (
        juce::String ("A parameter with a rather long name indeed").substring (0, 30) + ": "));
}

TEST_F (RyxEditorInfoLineTest, APressWhileTheAboutBoxShowsClosesItAndStillWorks)
{
    editor->setVisible (true);
    editor->addToDesktop (0);
    // The host stays in front and the window where it is: only the press opens and closes menus.
    editor->isInForeground = [] { return true; };
    // One tick while in front records the window's position, so later checks see an unmoved
    // window.
    editor->timerCallback();
    editor->buttonClicked (&editor->aboutButtonLeft);
    ASSERT_TRUE (editor->aboutComp.isVisible());
    editor->lcd->topTabBar->setCurrentTabIndex (2, true);

    auto* knob = find (*editor, "eqKnob1");
    // A right press on a knob closes the about box, clears the top tab bar's selection to -1 and
    // sets the effects tabs to 0. It still opens the knob's menu, which dismissAllActiveMenus then
    // reports as open.
    editor->mouseDown (eventOn (*knob, juce::ModifierKeys::rightButtonModifier));
    EXPECT_FALSE (editor->aboutComp.isVisible());
    EXPECT_EQ (editor->lcd->topTabBar->getCurrentTabIndex(), -1);
    EXPECT_EQ (editor->lcd->fxTabs->getCurrentTabIndex(), 0);
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    editor->removeFromDesktop();
}

TEST_F (RyxEditorInfoLineTest, MenusCloseWhenTheHostLeavesTheFrontOrTheWindowMoves)
{
    bool inFront = true;
    editor->isInForeground = [&] { return inFront; };
    editor->setVisible (true);
    editor->addToDesktop (0);
    editor->setTopLeftPosition (100, 100);
    // Returns whether it acted: true on the first tick in front, and true again when leaving the
    // front or after a move closes the menus.
    EXPECT_TRUE (editor->closeMenusWhenLeftOrMoved()) << "the first tick in front takes the position";

    // Menus are made at once; the checks follow before JUCE's own timers could close them.
    editor->showUiScaleMenu();
    EXPECT_FALSE (editor->closeMenusWhenLeftOrMoved());
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus()) << "an unmoved window in front keeps its menu";

    editor->showUiScaleMenu();
    inFront = false;
    EXPECT_TRUE (editor->closeMenusWhenLeftOrMoved());
    EXPECT_FALSE (editor->closeMenusWhenLeftOrMoved()) << "in the background nothing more happens";

    inFront = true;
    // Coming back to the front returns false; only the move that follows closes the new menu.
    EXPECT_FALSE (editor->closeMenusWhenLeftOrMoved());
    editor->showUiScaleMenu();
    editor->setTopLeftPosition (140, 120);
    EXPECT_TRUE (editor->closeMenusWhenLeftOrMoved());
    juce::PopupMenu::dismissAllActiveMenus();
    // Lets the closed menu finish going before the editor leaves the desktop.
    runMessageLoopFor (30);
    editor->removeFromDesktop();
}
