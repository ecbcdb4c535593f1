/*
 * These tests check how ComponentsVerticalStack shows two named panels in a 360 by 500 area. One
 * shown panel sits at the bottom over the small background. Show-all lays both out, one above the
 * other, over the large background, and a second press goes back to the panel shown before. An
 * index out of range hides every panel and the stack itself. Hiding the panels by hand, or
 * deleting one, leaves show-all and forgets the remembered panel.
 */
#include "gui/ComponentsVerticalStack.h"

#include <gtest/gtest.h>

namespace
{
struct Stack : ::testing::Test
{
    Stack()
    {
        cmd.setName ("cmdEditor");
        arp.setName ("arpEditor");
        stack.setBounds (0, 0, 360, 500);
        stack.addComponent (&cmd);
        stack.addComponent (&arp);
    }

    // Calls the handler directly with the stack's own button, so no window or mouse events are
    // needed.
    void pressShowAll() { stack.buttonClicked (&stack.showAllButton); }

    juce::Component cmd, arp;
    ComponentsVerticalStack stack;
};
} // namespace

TEST_F (Stack, PanelsStackFromTheBottomWithTheRestBetweenThem)
{
    EXPECT_FALSE (cmd.isVisible());
    EXPECT_FALSE (arp.isVisible());
    EXPECT_FALSE (stack.isVisible());

    stack.showComponent (1);
    EXPECT_TRUE (stack.isVisible());
    // A lone panel keeps the height it has in show-all and is pinned to the bottom: 500 - 241 =
    // 259.
    EXPECT_EQ (arp.getBounds(), juce::Rectangle<int> (0, 259, 360, 241));
    EXPECT_TRUE (stack.smallBackground.isVisible());
    EXPECT_FALSE (stack.largeBackground.isVisible());

    pressShowAll(); // both, the first at the top, 18 pixels between them
    // 241 + 18 + 241 = 500, so the two panels and their gap fill the stack's height exactly.
    EXPECT_EQ (cmd.getBounds(), juce::Rectangle<int> (0, 0, 360, 241));
    EXPECT_EQ (arp.getBounds(), juce::Rectangle<int> (0, 259, 360, 241));
    EXPECT_TRUE (stack.largeBackground.isVisible());
    EXPECT_FALSE (stack.smallBackground.isVisible());

    pressShowAll(); // back to the one shown before
    EXPECT_FALSE (cmd.isVisible());
    EXPECT_TRUE (arp.isVisible());
    // Returning to the earlier panel clears the memory, so a later press starts from scratch.
    EXPECT_EQ (stack.getRememberedPanel(), nullptr);
}

TEST_F (Stack, OutOfRangeHidesAllAndTheStackWithThem)
{
    // clang-format off
    const struct { int index; bool cmdShown, arpShown; } cases[] = {
        { 0, true, false }, { 1, false, true }, { -1, false, false }, { 2, false, false }, { 7, false, false },
    };
    // clang-format on
    for (const auto& c : cases)
    {
        stack.showComponent (c.index);
        EXPECT_EQ (cmd.isVisible(), c.cmdShown) << c.index;
        EXPECT_EQ (arp.isVisible(), c.arpShown) << c.index;
        // The stack is expected to be visible exactly when one of its panels is.
        EXPECT_EQ (stack.isVisible(), c.cmdShown || c.arpShown) << c.index;
    }
}

TEST_F (Stack, ShowAllWithNothingShownRemembersNothing)
{
    pressShowAll();
    EXPECT_TRUE (cmd.isVisible());
    EXPECT_TRUE (arp.isVisible());
    EXPECT_EQ (stack.getRememberedPanel(), nullptr);
    pressShowAll(); // nothing remembered: all again, and now the last of them is remembered
    EXPECT_TRUE (cmd.isVisible() && arp.isVisible());
    EXPECT_EQ (stack.getRememberedPanel(), &arp);
    pressShowAll();
    EXPECT_FALSE (cmd.isVisible());

    // Hiding every panel leaves the show-all mode.
    stack.showComponent (0);
    pressShowAll();
    EXPECT_EQ (stack.getRememberedPanel(), &cmd);
    // Hiding the panels directly, not through the stack, must still hide the stack and clear what
    // show-all remembered.
    cmd.setVisible (false);
    arp.setVisible (false);
    EXPECT_FALSE (stack.isVisible());
    EXPECT_EQ (stack.getRememberedPanel(), nullptr);
}

TEST (StackWithoutPanels, LayoutDoesNothingAndShowSwitchesToTheSmallBackground)
{
    ComponentsVerticalStack stack;
    stack.setBounds (0, 0, 100, 100);
    stack.showComponent (0);
    EXPECT_TRUE (stack.smallBackground.isVisible());
    EXPECT_FALSE (stack.largeBackground.isVisible());

    // A panel deleted while stacked counts as hidden.
    auto panel = std::make_unique<juce::Component>();
    stack.addComponent (panel.get());
    stack.showComponent (0);
    // The stack keeps the raw pointer. The calls that follow must treat the deleted panel as
    // hidden and not remember it.
    panel.reset();
    stack.showComponent (0);
    stack.buttonClicked (&stack.showAllButton);
    EXPECT_EQ (stack.getRememberedPanel(), nullptr);
}
