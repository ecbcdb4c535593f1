#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** Opens a web page in the user's default browser, a folder in the file manager, or a file with
    the desktop's default application. The address goes to "xdg-open" as one argument, never
    through a shell, so nothing in it can run a command; only http and https addresses, existing
    folders and existing files are opened. The opener runs in a session of its own and
    ChildExitWatch reaps it. Any thread; the answers come on the message thread. */
namespace UrlLauncher
{
/** What became of an address, folder or file handed over. */
enum class Outcome
{
    opened,
    missing, // not there, or not of the kind asked for (a page: not an http or https address)
    failed // the opener did not start, or ended with an error (no application for it)
};
using Answer = std::function<void (Outcome)>;

/** Each returns at once. The answer comes when the opener has ended, which may take as long as
    the application it runs: without a desktop's own opener, xdg-open waits for it. */
void openInBrowser (const juce::URL& url, Answer answer);
void openFolder (const juce::File& folder, Answer answer);
void openFile (const juce::File& file, Answer answer);
} // namespace UrlLauncher
