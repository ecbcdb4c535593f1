#include "gui/update/UrlLauncher.h"

#include "gui/update/ChildExitWatch.h"

#include <juce_events/juce_events.h>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace
{
bool openDetached (const juce::String& target)
{
    // "setsid -f" detaches the opener and returns at once, so the child is reaped here and the
    // browser outlives neither a zombie nor the host's process group.
    const char* const argv[] = {"setsid", "-f", "xdg-open", target.toRawUTF8(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp (&pid, argv[0], nullptr, nullptr, const_cast<char* const*> (argv), environ) != 0)
        return false;

    int status = 0;
    return waitpid (pid, &status, 0) == pid && WIFEXITED (status) && WEXITSTATUS (status) == 0;
}

void answerLater (UrlLauncher::Answer answer, UrlLauncher::Outcome outcome)
{
    juce::MessageManager::callAsync ([answer = std::move (answer), outcome] {
        if (answer != nullptr)
            answer (outcome);
    });
}

void openWatched (const juce::String& target, UrlLauncher::Answer answer)
{
    // The opener is our own child, in a session of its own as with "setsid", so that its exit
    // status tells whether anything could open the target; the watch reaps it.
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

bool UrlLauncher::openInBrowser (const juce::URL& url)
{
    const auto scheme = url.getScheme();
    if (scheme != "https" && scheme != "http")
        return false;
    return openDetached (url.toString (true));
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
