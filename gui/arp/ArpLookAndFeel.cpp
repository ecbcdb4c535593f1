#include "gui/arp/ArpLookAndFeel.h"

juce::Font ArpLookAndFeel::getNumberFont (juce::Component&)
{
    return numberFont.withHeight (juce::jlimit (0.1f, 10000.0f, numberFont.getHeight() * numberFontScale));
}
