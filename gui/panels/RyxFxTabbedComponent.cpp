/*
 * A TabbedComponent whose tab bar keeps bounds set on it from outside, and whose tabs can be
 * reordered by dragging. It listens to its own bar: moves made outside resized are stored in
 * placedBarBounds. resized lets the framework lay out, puts the bar back where it was placed and
 * records each tab's bounds in savedButtonBounds. updateDraggedTab swaps the dragged tab with the
 * tabs it passes, using those saved slots, and finishTabDrag settles the order from where the tabs
 * ended up.
 */
#include "gui/panels/RyxFxTabbedComponent.h"

#include "gui/panels/RyxLcdTabBarButton.h"

RyxFxTabbedComponent::RyxFxTabbedComponent (juce::TabbedButtonBar::Orientation orientation,
                                            const juce::Array<PluginParameter*>& parameters, bool draggable)
    : juce::TabbedComponent (orientation), tabOnOffParameters (parameters), draggableTabs (draggable)
{
    getTabbedButtonBar().addComponentListener (this);
}

RyxFxTabbedComponent::~RyxFxTabbedComponent()
{
    getTabbedButtonBar().removeComponentListener (this);
}

void RyxFxTabbedComponent::resized()
{
    auto& bar = getTabbedButtonBar();
    {
        // The framework lays the bar over the full width again on every change of tab: the bar
        // goes back to where it was placed, and its tabs with it.
        const juce::ScopedValueSetter<bool> ownLayout (layingOut, true);
        juce::TabbedComponent::resized();
        if (!placedBarBounds.isEmpty())
            bar.setBounds (placedBarBounds);
    }
    for (int i = 0; i < bar.getNumTabs(); ++i)
    {
        const auto bounds = bar.getTabButton (i)->getBounds();
        // Entries are overwritten or appended by index and never removed here.
        if (i < savedButtonBounds.size())
            savedButtonBounds.set (i, bounds);
        else
            savedButtonBounds.add (bounds);
    }
}

void RyxFxTabbedComponent::currentTabChanged (int newIndex, const juce::String&)
{
    auto& bar = getTabbedButtonBar();
    for (int i = 0; i < bar.getNumTabs(); ++i)
        if (auto* button = dynamic_cast<RyxLcdTabBarButton*> (bar.getTabButton (i)))
            button->textButton.setToggleState (i == newIndex, juce::dontSendNotification);
}

juce::TabBarButton* RyxFxTabbedComponent::createTabButton (const juce::String& tabName, int tabIndex)
{
    auto* button =
        new RyxLcdTabBarButton (tabName, getTabbedButtonBar(), tabOnOffParameters[tabIndex], draggableTabs);
    button->setName (tabName + "Button");
    return button;
}

void RyxFxTabbedComponent::componentMovedOrResized (juce::Component& moved, bool, bool)
{
    // layingOut is true only inside resized, so moves the framework makes there are not mistaken
    // for placements from outside.
    if (&moved == &getTabbedButtonBar() && !layingOut)
        placedBarBounds = moved.getBounds();
}

juce::Rectangle<int> RyxFxTabbedComponent::savedBounds (int index) const
{
    return savedButtonBounds[index]; // an empty rectangle when missing
}

void RyxFxTabbedComponent::updateDraggedTab()
{
    auto& bar = getTabbedButtonBar();
    const int n = bar.getNumTabs();
    int k = -1;
    // The first tab held down under the mouse is the one being dragged. With none held, nothing
    // moves.
    for (int i = 0; i < n && k < 0; ++i)
        if (auto* b = bar.getTabButton (i);
            b != nullptr && b->isMouseButtonDown() && b->isMouseOverOrDragging())
            k = i;
    if (k < 0)
        return;
    auto* dragged = bar.getTabButton (k);

    auto swapWith = [&] (int j) {
        auto* other = bar.getTabButton (j);
        const auto draggedBounds = dragged->getBounds();
        // The passed tab takes the dragged tab's saved slot. The two swap places in the order, and
        // their saved slots swap with them.
        other->setBounds (savedBounds (k));
        moveTab (k, j, false);
        dragged->setBounds (draggedBounds); // the dragged tab stays under the mouse
        savedButtonBounds.swap (k, j);
    };

    for (int j = 0; j < k; ++j)
    {
        const auto b = bar.getTabButton (j)->getBounds();
        // Example: a tab at x 100, 60 wide, has its midpoint at 130, so a dragged tab at x 125
        // swaps with it.
        if (dragged->getX() < b.getX() + b.getWidth() / 2)
            swapWith (j);
    }
    for (int j = k + 1; j < n; ++j)
    {
        const auto b = bar.getTabButton (j)->getBounds();
        if (b.getX() + b.getWidth() / 2 < dragged->getX() + dragged->getWidth())
            swapWith (j);
    }
}

void RyxFxTabbedComponent::finishTabDrag()
{
    auto& bar = getTabbedButtonBar();
    const int n = bar.getNumTabs();
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
        {
            const auto a = bar.getTabButton (i)->getBounds(), b = bar.getTabButton (j)->getBounds();
            // Example: tab i at x 0, 60 wide (midpoint 30), and tab j at x 20 means tab i moves to
            // j's index. Otherwise moveTab (i, i) leaves the order alone.
            moveTab (i, b.getX() < a.getX() + a.getWidth() / 2 ? j : i, false);
        }
}
