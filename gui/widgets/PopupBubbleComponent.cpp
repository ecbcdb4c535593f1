/*
 * isShown mirrors visibility, so a hidden bubble reports zero size and paints nothing; a shown one
 * sizes itself to its one line of text.
 */
#include "gui/widgets/PopupBubbleComponent.h"

#include <cmath>

PopupBubbleComponent::PopupBubbleComponent (juce::Component& ownerComponent) : owner (ownerComponent)
{
    setVisible (false);
    setAlwaysOnTop (true);
}

void PopupBubbleComponent::visibilityChanged()
{
    isShown = isVisible();
}

void PopupBubbleComponent::getContentSize (int& width, int& height)
{
    if (!isShown)
    {
        width = height = 0;
        return;
    }
    // Text width is rounded up and 18 pixels of padding are added: 40.2 wide text in a 10-pixel
    // font gives 59 × 16.
    width = (int) std::ceil (font.getStringWidthFloat (text)) + 18;
    height = (int) (font.getHeight() * 1.6f);
}

void PopupBubbleComponent::paintContent (juce::Graphics& g, int width, int height)
{
    if (!isShown)
        return;
    g.setFont (font);
    // The colour is searched up the owner's parents.
    g.setColour (owner.findColour (juce::TooltipWindow::textColourId, true));
    g.drawFittedText (text, 0, 0, width, height, juce::Justification::centred, 1, 0.0f);
}
