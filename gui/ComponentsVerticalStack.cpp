/*
 * Keeps a list of panels that stack up from the bottom of this component and shows one at a time,
 * or all of them after the show-all button. addComponent registers each panel as a hidden child
 * and listens to it. showComponent and buttonClicked change which panels are visible, and resized
 * then lays out the visible ones and picks the background. rememberedPanel links the two clicks of
 * the show-all button.
 */
#include "gui/ComponentsVerticalStack.h"

ComponentsVerticalStack::ComponentsVerticalStack()
{
    // Both backgrounds start hidden; showBackground later makes exactly one of them visible.
    for (auto* background : {&largeBackground, &smallBackground})
    {
        background->setImagePlacement (juce::RectanglePlacement::stretchToFit);
        addChildComponent (background);
    }
    addAndMakeVisible (showAllButton);
    showAllButton.addListener (this);
    setInterceptsMouseClicks (false, true);
}

ComponentsVerticalStack::~ComponentsVerticalStack()
{
    showAllButton.removeListener (this);
    // A panel its owner already deleted reads as null through its safe pointer and is skipped.
    for (auto& panel : panels)
        if (panel != nullptr)
            panel->removeComponentListener (this);
}

void ComponentsVerticalStack::addComponent (juce::Component* panel)
{
    if (panel == nullptr)
        return;

    panels.add (panel);
    // heightFractions stays parallel to panels, so index i of each belongs to the same panel, as
    // resized expects.
    heightFractions.add (defaultHeightFraction);
    addChildComponent (panel);
    panel->addComponentListener (this);
    panel->setVisible (false);
    resized();
}

void ComponentsVerticalStack::showBackground (bool allShown)
{
    largeBackground.setVisible (allShown);
    smallBackground.setVisible (!allShown);
}

void ComponentsVerticalStack::showComponent (int index)
{
    showBackground (false);
    if (panels.isEmpty())
    {
        resized();
        return;
    }

    // A remembered panel keeps its visibility; every other panel is hidden before the chosen one
    // is shown.
    for (auto& panel : panels)
        if (panel != nullptr && panel != rememberedPanel)
            panel->setVisible (false);

    // An index outside 0..size-1, such as -1, shows nothing.
    if (juce::isPositiveAndBelow (index, panels.size()))
        if (auto* panel = panels.getReference (index).getComponent())
            panel->setVisible (true);

    resized();
}

void ComponentsVerticalStack::resized()
{
    const int n = panels.size();
    if (n < 1)
        return;

    const int height = getHeight();
    const auto panelHeight = [&] (int i) {
        return juce::roundToInt (heightFractions[i] * (float) height); // 0 without a fraction
    };

    int visible = 0, sum = 0;
    // The visible count and their summed height are needed before placing anything, because the
    // gap depends on both.
    for (int i = n; --i >= 0;)
        if (auto* panel = panels.getReference (i).getComponent(); panel != nullptr && panel->isVisible())
        {
            ++visible;
            sum += panelHeight (i);
        }

    // Panels stack from the bottom; what is left spreads evenly between them.
    const int gap = visible < 2 ? 0 : (height - sum) / (visible - 1);
    // Example: height 400 and two visible panels of 193 (0.482 × 400) give a gap of 14, so the
    // last panel covers 207..400 and the earlier one 0..193. A single visible panel gets no gap
    // and sits at the bottom.
    int y = height;
    for (int i = n; --i >= 0;)
        if (auto* panel = panels.getReference (i).getComponent(); panel != nullptr && panel->isVisible())
        {
            const int h = panelHeight (i);
            y -= h;
            panel->setBounds (0, y, getWidth(), h);
            y -= gap;
        }

    // The large background appears only when every panel is visible, and a deleted panel counts as
    // hidden.
    showBackground (visible == n);
}

void ComponentsVerticalStack::buttonClicked (juce::Button* button)
{
    if (button != &showAllButton)
        return;

    // On the first click the last visible panel in list order is remembered. If none was visible,
    // rememberedPanel stays null and the next click shows all again.
    if (rememberedPanel == nullptr)
    {
        for (auto& panel : panels)
            if (panel != nullptr && panel->isVisible())
                rememberedPanel = panel.getComponent();

        showBackground (true);
        for (auto& panel : panels)
            if (panel != nullptr)
                panel->setVisible (true);
        resized();
        return;
    }

    // A deleted remembered panel matches nothing and leaves -1, so showComponent hides them all.
    int index = -1;
    for (int i = 0; i < panels.size(); ++i)
        if (panels.getReference (i).getComponent() == rememberedPanel)
            index = i;
    showComponent (index);
    // Cleared only after showComponent, which must still skip the remembered panel while hiding
    // the others.
    rememberedPanel = nullptr;
}

void ComponentsVerticalStack::componentVisibilityChanged (juce::Component&)
{
    bool anyShown = false;
    for (auto& panel : panels)
        if (panel != nullptr && panel->isVisible())
        {
            anyShown = true;
            break;
        }

    // With no panel shown the stack hides and forgets the remembered panel, so the next click
    // starts afresh.
    setVisible (anyShown);
    if (anyShown)
        resized();
    else
        rememberedPanel = nullptr;
}

void ComponentsVerticalStack::visibilityChanged()
{
    if (!isVisible())
        return;
    // Keeps the button above panels added after it, without taking keyboard focus.
    showAllButton.toFront (false);
    resized();
}
