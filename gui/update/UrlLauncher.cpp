#include "gui/update/UrlLauncher.h"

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
} // namespace

bool UrlLauncher::openInBrowser (const juce::URL& url)
{
    const auto scheme = url.getScheme();
    if (scheme != "https" && scheme != "http")
        return false;
    return openDetached (url.toString (true));
}

bool UrlLauncher::openFolder (const juce::File& folder)
{
    return folder.isDirectory() && openDetached (folder.getFullPathName());
}

bool UrlLauncher::openFile (const juce::File& file)
{
    return file.existsAsFile() && openDetached (file.getFullPathName());
}
