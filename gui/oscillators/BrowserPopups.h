#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What the browser's lists share: the "Show in File Manager" menu on a file, and closing the
    panel that holds a list. Message thread. */
namespace BrowserPopups
{
/** Offers "Show in File Manager" for file in a menu at the mouse, opened for owner; choosing it
    reveals the file. */
void offerReveal (const juce::File& file, juce::Component& owner);

/** Shows the folder of file (file itself when it is one) in the system's file manager through
    UrlLauncher, never through a shell; an alert near owner says so, with the full path, when
    the folder is not there or nothing could open it. */
void reveal (const juce::File& file, juce::Component& owner);

/** Hides the nearest enclosing skin panel of c, if any. */
void hideEnclosingPanel (juce::Component& c);
} // namespace BrowserPopups
