/*
 * Blinks the copy button on each timer tick; the destructor stops the timer first.
 */
#include "gui/arp/CopyButton.h"

CopyButton::~CopyButton()
{
    stopTimer();
}

void CopyButton::timerCallback()
{
    setToggleState (!getToggleState(), juce::dontSendNotification);
    repaint();
}

PasteButton::~PasteButton() = default;
