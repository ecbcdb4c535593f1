#include "gui/update/UrlLauncher.h"

#include "gui/update/ChildExitWatch.h"

#include <juce_events/juce_events.h>

#include <spawn.h>

extern char** environ;

namespace
{
void answerLater (UrlLauncher::Answer answer, UrlLauncher::Outcome outcome)
{
    juce::MessageManager::callAsync ([answer = std::move (answer), outcome] {
        if (answer != nullptr)
            answer (outcome);
    });
}

void openWatched (const juce::String& target, UrlLauncher::Answer answer)
{
    // The opener is our own child, in a session of its own so that no signal to the host's
    // process group or terminal reaches what it starts; its exit status tells whether anything
    // could open the target, and the watch reaps it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init (&attributes);
    posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETSID);
    const char* const argv[] = {"xdg-open", target.toRawUTF8(), nullptr};
    pid_t pid = 0;
    const auto error =
        posix_spawnp (&pid, argv[0], nullptr, &attributes, const_cast<char* const*> (argv), environ);
    posix_spawnattr_destroy (&attributes);
    if (error != 0)
    {
        answerLater (std::move (answer), UrlLauncher::Outcome::failed);
        return;
    }
    ChildExitWatch::instance().watch (pid, [answer = std::move (answer)] (bool succeeded) mutable {
        answerLater (std::move (answer),
                     succeeded ? UrlLauncher::Outcome::opened : UrlLauncher::Outcome::failed);
    });
}
} // namespace

void UrlLauncher::openInBrowser (const juce::URL& url, Answer answer)
{
    const auto scheme = url.getScheme();
    if (scheme == "https" || scheme == "http")
        openWatched (url.toString (true), std::move (answer));
    else
        answerLater (std::move (answer), Outcome::missing);
}

void UrlLauncher::openFolder (const juce::File& folder, Answer answer)
{
    if (folder.isDirectory())
        openWatched (folder.getFullPathName(), std::move (answer));
    else
        answerLater (std::move (answer), Outcome::missing);
}

void UrlLauncher::openFile (const juce::File& file, Answer answer)
{
    if (file.existsAsFile())
        openWatched (file.getFullPathName(), std::move (answer));
    else
        answerLater (std::move (answer), Outcome::missing);
}
