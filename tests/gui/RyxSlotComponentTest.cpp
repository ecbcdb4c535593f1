/*
 * Checks the frame that wraps a page in an on/off switch and a close button. With bare frames, it
 * checks the close button's geometry at several widths, the single change message sent on close,
 * that the on/off switch leaves no undo step, and that the frame's look reaches the wrapped panel.
 * Inside a full editor put on the desktop, it checks that clicks across the switch toggle the
 * arpeggiator while the close button's own corner still hides the page, and that page snapshots
 * show a visible close mark. Before measuring, the editor tests change the UI scale setting and
 * wait until the editor reaches the scaled width.
 */
#include "gui/RyxSlotComponent.h"
#include "EditorFixture.h"
#include "gui/UiScaleSetting.h"
#include "gui/panels/RyxLcdComponent.h"
#include "gui/widgets/RyxLookAndFeel.h"
#include "support/ComponentSnapshot.h"

using RyxSlotComponentTest = EditorFixture;

namespace
{
// Counts change messages from the frame, so the close test can require exactly one.
struct Counter : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++messages; }
    int messages = 0;
};
} // namespace

TEST_F (RyxSlotComponentTest, TheCloseButtonSitsInTheTopRightCorner)
{
    RyxSlotComponent frame ("arp", new juce::Component(), processor->arpOnOff);
    // clang-format off
    const std::pair<int, juce::Rectangle<int>> cases[] = {
        { 200, { 180, 0, 20, 5 } }, { 125, { 113, 0, 12, 3 } }, { 360, { 324, 0, 36, 9 } },
    };
    // clang-format on
    for (const auto& [width, close] : cases)
    {
        frame.setSize (width, 300);
        EXPECT_EQ (frame.closeButton->getBounds(), close) << width;
        // Whatever the width, the wrapped panel fills the whole frame, with the close button drawn
        // over it.
        EXPECT_EQ (frame.panel->getBounds(), frame.getLocalBounds());
    }
    EXPECT_EQ (frame.onOffButton->getName(), "arpOffOnButton");
    EXPECT_EQ (frame.closeButton->getName(), "arpCloseButton");
}

TEST_F (RyxSlotComponentTest, CloseSendsOneMessageAndTheSwitchHasNoUndo)
{
    RyxSlotComponent frame ("cmd", new juce::Component(), processor->cmdActive);
    Counter counter;
    frame.addChangeListener (&counter);
    // The handler is called directly, and its message arrives asynchronously, so the loop runs
    // until the count reaches one.
    frame.buttonClicked (frame.closeButton.get());
    EXPECT_TRUE (runMessageLoopUntil ([&] { return counter.messages == 1; }));
    EXPECT_TRUE (frame.closeButton->getTriggeredOnMouseDown());

    // The switch flips the parameter asynchronously, so the check waits for a change from the
    // saved state rather than for a fixed value.
    const bool was = processor->cmdActive->isOn();
    frame.onOffButton->getButton()->triggerClick();
    EXPECT_TRUE (runMessageLoopUntil ([&] { return processor->cmdActive->isOn() != was; }));
    // Toggling through the switch must not record an undoable action on the processor.
    EXPECT_FALSE (processor->undoManager.canUndo());
    frame.removeChangeListener (&counter);
}

TEST_F (RyxSlotComponentTest, AFramePassesItsLookToItsPanel)
{
    RyxLookAndFeel look;
    auto* panel = new juce::Component();
    RyxSlotComponent frame ("arp", panel, processor->arpOnOff);
    frame.setLookAndFeel (&look);
    EXPECT_EQ (&panel->getLookAndFeel(), &look);
    frame.setLookAndFeel (nullptr);
}

TEST_F (RyxSlotComponentTest, TheArpeggiatorPagesSwitchWorksOverItsWholeWidth)
{
    auto editor = makeEditor();
    editor->setVisible (true);
    editor->addToDesktop (0);
    // The settings page writes its size choice back once, later: let it, before the scale changes.
    runMessageLoopFor (50);
    auto& slot = *editor->arpSlot;
    auto& onOff = *slot.onOffButton;
    const auto arpOn = [&] { return processor->arpOnOff->getValue() > 0.5f; };
    for (const int percent : {100, 150})
    {
        settings().setValue (UiScaleSetting::key, percent);
        editor->changeListenerCallback (&settings());
        // The scaled width rounds fallbackWidth times the percentage over 100; at 150 it is one
        // and a half times the fallback width.
        const int width = juce::roundToInt ((float) (RyxEditor::fallbackWidth * percent) / 100.0f);
        ASSERT_TRUE (runMessageLoopUntil ([&] { return editor->getWidth() == width; }));
        editor->lcd->topTabBar->setCurrentTabIndex (RyxLcdComponent::arpPage, true);
        ASSERT_TRUE (runMessageLoopUntil ([&] { return slot.isShowing(); }));
        ASSERT_EQ (editor->getWidth(), width);
        // More than four pixels are needed so that the four fractional click positions land on
        // distinct pixels.
        ASSERT_GT (onOff.getWidth(), 4);
        ComponentSnapshot::save (slot, "arp-page-" + juce::String (percent), juce::Colours::black);

        // Both edges, the middle and the right half that the close button's corner reaches under.
        for (const float across : {0.1f, 0.5f, 0.75f, 0.9f})
        {
            const bool before = arpOn();
            click (*editor, onOff,
                   juce::Point<int> (juce::roundToInt (across * (float) onOff.getWidth()),
                                     onOff.getHeight() / 2));
            runMessageLoopFor (20);
            // Every click must flip the arpeggiator, and the slot must stay shown, which proves
            // the close button did not take the click.
            EXPECT_NE (arpOn(), before) << percent << "% at " << across;
            EXPECT_TRUE (slot.isShowing()) << percent << "% at " << across;
        }

        // The close button's own corner still closes the page.
        const auto close = slot.closeButton->getBounds();
        // The point is 2 pixels inside the close button's right edge at its vertical centre,
        // converted from slot coordinates into the editor's coordinates for clickAt.
        clickAt (*editor,
                 editor->getLocalPoint (&slot, juce::Point<int> (close.getRight() - 2, close.getCentreY())));
        // The hidden slot is shown again by the next iteration's tab change.
        EXPECT_TRUE (runMessageLoopUntil ([&] { return !slot.isVisible(); })) << percent;
    }
    editor->removeFromDesktop();
}

// The close button is a text button without text: the page's picture has to show where it is.
TEST_F (RyxSlotComponentTest, BothPagesShowTheirCloseButton)
{
    auto editor = makeEditor();
    editor->setVisible (true);
    editor->addToDesktop (0);
    runMessageLoopFor (50);
    for (const int percent : {100, 150})
    {
        settings().setValue (UiScaleSetting::key, percent);
        editor->changeListenerCallback (&settings());
        const int width = juce::roundToInt ((float) (RyxEditor::fallbackWidth * percent) / 100.0f);
        ASSERT_TRUE (runMessageLoopUntil ([&] { return editor->getWidth() == width; }));
        const std::pair<int, RyxSlotComponent*> pages[] = {{RyxLcdComponent::arpPage, editor->arpSlot.get()},
                                                           {RyxLcdComponent::cmdPage, editor->cmdSlot.get()}};
        for (const auto& [tab, slot] : pages)
        {
            editor->lcd->topTabBar->setCurrentTabIndex (tab, true);
            ASSERT_TRUE (runMessageLoopUntil ([&] { return slot->isShowing(); }));
            const auto name = slot->getName() + "-close-" + juce::String (percent);
            const auto image = ComponentSnapshot::save (*slot, name, juce::Colours::black);
            const auto close = slot->closeButton->getBounds();
            ASSERT_TRUE (slot->getLocalBounds().contains (close)) << name;
            // Where the switch does not cover it, the button's area shows a mark that stands out
            // from the page's face below it.
            const auto face = image.getPixelAt (close.getX() - 2, close.getBottom() + 2);
            const auto onOff = slot->onOffButton->getBounds();
            int marked = 0;
            // Only pixels that the switch does not cover are counted, and each one whose
            // brightness differs from the face by more than 0.2 counts as marked.
            for (int y = close.getY(); y < close.getBottom(); ++y)
                for (int x = close.getX(); x < close.getRight(); ++x)
                    if (!onOff.contains (x, y))
                        marked +=
                            std::abs (image.getPixelAt (x, y).getBrightness() - face.getBrightness()) > 0.2f;
            EXPECT_GE (marked, 8) << name << " " << close.toString();
        }
    }
    editor->removeFromDesktop();
}
