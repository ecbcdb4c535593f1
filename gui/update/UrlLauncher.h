#pragma once

#include <juce_core/juce_core.h>

/** Opens a web page in the user's default browser. The address goes to "xdg-open" as one argument,
    never through a shell, so nothing in it can run a command; only http and https addresses are
    opened. Returns whether the opener could be started. Any thread. */
namespace UrlLauncher
{
bool openInBrowser (const juce::URL& url);
}
