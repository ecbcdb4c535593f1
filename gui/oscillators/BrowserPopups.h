#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** What the browser's lists share: the "Show in File Manager" menu on a file, and closing the
    panel that holds a list. Message thread. */
namespace BrowserPopups
{
/** Shows the file's folder in the system's file manager; tests replace it. */
extern std::function<void (const juce::File&)> reveal;

/** Offers "Show in File Manager" for file in a menu at the mouse, opened for owner; choosing it
    reveals the file. */
void offerReveal (const juce::File& file, juce::Component& owner);

/** Hides the nearest enclosing skin panel of c, if any. */
void hideEnclosingPanel (juce::Component& c);
} // namespace BrowserPopups
