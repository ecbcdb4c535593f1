#pragma once

#include <juce_core/juce_core.h>

/** Opens a web page in the user's default browser, a folder in the file manager, or a file with
    the desktop's default application. The address goes to "xdg-open" as one argument, never
    through a shell, so nothing in it can run a command; only http and https addresses, existing
    folders and existing files are opened. Returns whether the opener could be started. Any
    thread. */
namespace UrlLauncher
{
bool openInBrowser (const juce::URL& url);
bool openFolder (const juce::File& folder);
bool openFile (const juce::File& file);
} // namespace UrlLauncher
