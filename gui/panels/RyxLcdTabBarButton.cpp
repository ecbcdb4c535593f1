/*
 * Lays out one tab of a display tab bar as a text half and, when a parameter is given, an on/off
 * switch half, and turns presses into tab selection, a callback when the current tab is pressed
 * again, and, for draggable tabs, a constrained move. The constructor builds the children, resized
 * splits the tab by the bar's orientation, and buttonStateChanged mirrors the tab's toggle state
 * onto the text button. mouseDown resets the drag state and records the drag start, which
 * mouseDrag then needs in order to move the tab and start one drag-and-drop per press through the
 * enclosing container.
 */
#include "gui/panels/RyxLcdTabBarButton.h"

#include "gui/panels/LCDTabbedButtonBar.h"
#include "gui/widgets/ParamButton.h"
#include "gui/widgets/RyxLookNames.h"
#include "gui/widgets/StripImageToggle.h"

RyxLcdTabBarButton::RyxLcdTabBarButton (const juce::String& name, juce::TabbedButtonBar& bar,
                                        PluginParameter* onOff, bool canDrag)
    : juce::TabBarButton (name, bar), draggable (canDrag)
{
    // Unnamed: the tab places it, not the skin.
    textButton.setButtonText (name);
    textButton.setTooltip ({});
    setTriggeredOnMouseDown (true);
    // The colour ids travel as string properties under RyxLookNames keys, so the look can read
    // them from the text button when it draws the text.
    textButton.getProperties().set (RyxLookNames::textOnColourId, juce::String (textOnColourId));
    textButton.getProperties().set (RyxLookNames::textOffColourId, juce::String (textOffColourId));
    // Clicks fall through the text button to the tab underneath, so selection and dragging are
    // handled by the tab's own mouse methods.
    textButton.setInterceptsMouseClicks (false, false);
    // The tab draws its own shape; the text button only its text.
    textButton.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    textButton.setColour (juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (textButton);

    if (onOff != nullptr)
    {
        const bool atBottom = bar.getOrientation() == juce::TabbedButtonBar::TabsAtBottom;
        // The switch's name differs for tabs at the bottom, so a skin can tell bottom switches
        // from top ones.
        onOffButton = std::make_unique<ParamButton> (atBottom ? "lcdOnOffBottom" : "lcdOnOffTop",
                                                     new StripImageToggle(), onOff, nullptr, false);
        addAndMakeVisible (*onOffButton);
    }
}

RyxLcdTabBarButton::~RyxLcdTabBarButton() = default;

// The depth argument is ignored. Example: a 400-pixel-wide horizontal bar with 3 tabs gives 133
// each. The inner jmax avoids dividing by zero with no tabs, and the outer one keeps at least 1
// when the bar is shorter than its tab count.
int RyxLcdTabBarButton::getBestTabLength (int)
{
    const auto& bar = getTabbedButtonBar();
    const int length = bar.isVertical() ? bar.getHeight() : bar.getWidth();
    return juce::jmax (1, length / juce::jmax (1, bar.getNumTabs()));
}

void RyxLcdTabBarButton::resized()
{
    const int w = getWidth(), h = getHeight();
    juce::Rectangle<int> textArea{0, 0, w, h}, onOff{0, 0, w, h};
    // The switch half always gets the odd pixel. Example with tabs at the top and h = 21: the text
    // is 10 high at y 11, and the switch is 11 high at y 0.
    switch (getTabbedButtonBar().getOrientation())
    {
        case juce::TabbedButtonBar::TabsAtTop:
            textArea = {0, h - h / 2, w, h / 2};
            onOff = {0, 0, w, h - h / 2};
            break;
        case juce::TabbedButtonBar::TabsAtBottom:
            textArea = {0, 0, w, h / 2};
            onOff = {0, h / 2, w, h - h / 2};
            break;
        case juce::TabbedButtonBar::TabsAtLeft:
            textArea = {w - w / 2, 0, w / 2, h};
            onOff = {0, 0, w - w / 2, h};
            break;
        case juce::TabbedButtonBar::TabsAtRight:
            textArea = {0, 0, w / 2, h};
            onOff = {w / 2, 0, w - w / 2, h};
            break;
    }
    textButton.setBounds (textArea);
    if (onOffButton != nullptr)
        onOffButton->setBounds (onOff);
}

void RyxLcdTabBarButton::buttonStateChanged()
{
    juce::TabBarButton::buttonStateChanged();
    // Copied without notification, so the look can pick the on or off text colour for the text
    // button without firing its listeners.
    textButton.setToggleState (getToggleState(), juce::dontSendNotification);
}

void RyxLcdTabBarButton::mouseDown (const juce::MouseEvent& e)
{
    auto& bar = getTabbedButtonBar();
    // Read before the base call, because with triggering on mouse down that call already makes
    // this tab current, and the test would then pass on every press.
    const bool pressedAgain = e.mods.isLeftButtonDown() && bar.getCurrentTabIndex() == getIndex();
    juce::TabBarButton::mouseDown (e);
    if (pressedAgain)
        if (auto* pages = dynamic_cast<LCDTabbedButtonBar*> (&bar);
            pages != nullptr && pages->onCurrentTabPressed)
            pages->onCurrentTabPressed();
    if (!draggable)
        return;
    // Cleared on every press, so mouseDrag starts a drag-and-drop once per press.
    dragStarted = false;
    dragger.startDraggingComponent (this, e);
    // No part of the tab may leave its bar.
    constrainer.setMinimumOnscreenAmounts (getHeight(), getWidth(), getHeight(), getWidth());
}

void RyxLcdTabBarButton::mouseDrag (const juce::MouseEvent& e)
{
    juce::TabBarButton::mouseDrag (e);
    if (!draggable)
        return;
    // Moves the tab itself, held inside its bar by the limits set in mouseDown.
    dragger.dragComponent (this, e, &constrainer);
    // Only the first real movement of a press gets past here.
    if (dragStarted || !e.mouseWasDraggedSinceMouseDown())
        return;
    toFront (false);
    dragStarted = true;
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    if (container == nullptr)
        return;
    // A 1x1 transparent image gives the drag no picture of its own, since the moving tab already
    // shows where it is.
    juce::Image none (juce::Image::ARGB, 1, 1, true);
    container->startDragging (getName(), this, juce::ScaledImage (none), false);
}
