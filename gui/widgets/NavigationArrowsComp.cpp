/*
 * Lays out two square arrow buttons, each as tall as the component, at its left and right ends. A
 * press first steps a target combo box's selection, if the target is one, and then tells every
 * listener which arrow fired.
 */
#include "gui/widgets/NavigationArrowsComp.h"

NavigationArrowsComp::NavigationArrowsComp (juce::Component* targetComponent) : target (targetComponent)
{
    for (auto* arrow : {&leftArrow, &rightArrow})
    {
        addAndMakeVisible (*arrow);
        arrow->setTriggeredOnMouseDown (true);
        arrow->addListener (this);
    }
    // The component itself lets clicks in the gap between the arrows fall through; only the arrow
    // children take them.
    setInterceptsMouseClicks (false, true);
}

NavigationArrowsComp::~NavigationArrowsComp()
{
    leftArrow.removeListener (this);
    rightArrow.removeListener (this);
}

void NavigationArrowsComp::resized()
{
    const int h = getHeight();
    leftArrow.setBounds (0, 0, h, h);
    rightArrow.setBounds (getWidth() - h, 0, h, h);
}

int NavigationArrowsComp::steppedIndex (int selected, int delta, int n)
{
    // C++ % keeps the sign of the dividend. Stepping left from index 0 among 4 items gives -1,
    // corrected to 3. From -1 (no selection) it gives -2, corrected to 2.
    const int i = (selected + delta) % n;
    return i < 0 ? i + n : i;
}

void NavigationArrowsComp::buttonClicked (juce::Button* clicked)
{
    if (clicked != &leftArrow && clicked != &rightArrow)
        return;
    const bool left = clicked == &leftArrow;

    if (auto* box = dynamic_cast<juce::ComboBox*> (target.get()))
    {
        const int n = box->getNumItems();
        // With one item or none there is nothing to step to, but the listeners below are still
        // told.
        if (n > 1)
        {
            const int i = steppedIndex (box->getSelectedItemIndex(), left ? -1 : 1, n);
            box->setSelectedId (box->getItemId (i), juce::sendNotificationAsync);
        }
    }

    // Newest listener first; a listener may remove itself during its call.
    for (int i = listeners.size(); --i >= 0;)
    {
        if (i < listeners.size())
            listeners.getUnchecked (i)->navigationArrowClicked (this, left);
    }
}
