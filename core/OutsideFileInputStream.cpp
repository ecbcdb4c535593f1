#include "core/OutsideFileInputStream.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::unique_ptr<OutsideFileInputStream> OutsideFileInputStream::open (const juce::File& file)
{
    const auto path = file.getFullPathName();
    if (path.isEmpty())
        return nullptr;

    // Looked at before opening, so that no device is ever opened (some act on being opened), and
    // again on what was opened, which is what counts should the path change in between.
    struct stat before = {}, opened = {};
    if (::stat (path.toRawUTF8(), &before) != 0 || !S_ISREG (before.st_mode))
        return nullptr;

    const int fd = ::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return nullptr;
    if (::fstat (fd, &opened) != 0 || !S_ISREG (opened.st_mode) || opened.st_size < 0)
    {
        ::close (fd);
        return nullptr;
    }
    return std::unique_ptr<OutsideFileInputStream> (
        new OutsideFileInputStream (fd, (juce::int64) opened.st_size));
}

OutsideFileInputStream::~OutsideFileInputStream()
{
    ::close (fd);
}

int OutsideFileInputStream::read (void* destBuffer, int maxBytesToRead)
{
    const auto wanted = juce::jmin ((juce::int64) maxBytesToRead, length - position);
    if (destBuffer == nullptr || wanted <= 0)
        return 0;

    for (;;)
    {
        const auto n = ::pread (fd, destBuffer, (size_t) wanted, (off_t) position);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            if (n < 0)
                readError = errno;
            length = position; // cut since it was opened (or unreadable from here on)
            return 0;
        }
        position += n;
        return (int) n;
    }
}

bool OutsideFileInputStream::setPosition (juce::int64 newPosition)
{
    // As a file's own seek: any place from the start, past the end too, where reads give nothing.
    if (newPosition < 0)
        return false;
    position = newPosition;
    return true;
}
