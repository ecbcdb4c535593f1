#include "gui/RyxSlotComponent.h"
#include "EditorFixture.h"
#include "gui/widgets/RyxLookAndFeel.h"

using RyxSlotComponentTest = EditorFixture;

namespace
{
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
    frame.buttonClicked (frame.closeButton.get());
    EXPECT_TRUE (runMessageLoopUntil ([&] { return counter.messages == 1; }));
    EXPECT_TRUE (frame.closeButton->getTriggeredOnMouseDown());

    const bool was = processor->cmdActive->isOn();
    frame.onOffButton->getButton()->triggerClick();
    EXPECT_TRUE (runMessageLoopUntil ([&] { return processor->cmdActive->isOn() != was; }));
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
