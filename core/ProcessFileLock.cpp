#include "core/ProcessFileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr int retryMs = 2;
}

ProcessFileLock::ProcessFileLock (const juce::File& lockFile, int timeoutMs)
{
    const auto path = lockFile.getFullPathName();
    if (path.isEmpty())
        return;

    // Without blocking: a pipe put at the path would otherwise hold the opening thread for good.
    const int opened =
        ::open (path.toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0666);
    if (opened < 0)
        return;
    struct stat info = {};
    if (::fstat (opened, &info) != 0 || !S_ISREG (info.st_mode))
    {
        ::close (opened);
        return;
    }

    // flock, not fcntl: its locks belong to the open file, so two holders in one process exclude
    // each other too, and closing another descriptor of the file never drops it.
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMs);
    for (;;)
    {
        if (::flock (opened, LOCK_EX | LOCK_NB) == 0)
        {
            fd = opened;
            return;
        }
        if ((errno != EWOULDBLOCK && errno != EINTR) || juce::Time::getMillisecondCounter() >= deadline)
            break;
        juce::Thread::sleep (retryMs);
    }
    ::close (opened);
}

ProcessFileLock::~ProcessFileLock()
{
    if (fd >= 0)
        ::close (fd); // releases the lock
}
