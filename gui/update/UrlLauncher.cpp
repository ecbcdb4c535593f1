#include "gui/update/UrlLauncher.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

bool UrlLauncher::openInBrowser (const juce::URL& url)
{
    const auto scheme = url.getScheme();
    if (scheme != "https" && scheme != "http")
        return false;

    // "setsid -f" detaches the opener and returns at once, so the child is reaped here and the
    // browser outlives neither a zombie nor the host's process group.
    const auto address = url.toString (true);
    const char* const argv[] = {"setsid", "-f", "xdg-open", address.toRawUTF8(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp (&pid, argv[0], nullptr, nullptr, const_cast<char* const*> (argv), environ) != 0)
        return false;

    int status = 0;
    return waitpid (pid, &status, 0) == pid && WIFEXITED (status) && WEXITSTATUS (status) == 0;
}
