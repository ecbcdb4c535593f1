#include "core/UserFileWriter.h"

#include "core/OutsideFileInputStream.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using Failure = UserFileWriter::Failure;
using Result = UserFileWriter::Result;

/** Hands the file's bytes to the descriptor; 0 or the error number. */
using Filler = std::function<int (int fd)>;

constexpr int maxTemporaryNameTries = 100;
constexpr mode_t newFileMode = 0666; // less the user's umask, as any program's new file

Result failed (const juce::File& file, int errorNumber)
{
    Result r;
    r.file = file;
    r.failure = UserFileWriter::failureFor (errorNumber);
    r.error = errorNumber;
    return r;
}

Result succeeded (const juce::File& file)
{
    Result r;
    r.file = file;
    return r;
}

int writeAll (int fd, const void* data, size_t numBytes)
{
    auto* bytes = static_cast<const char*> (data);
    while (numBytes > 0)
    {
        const auto n = ::write (fd, bytes, numBytes);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return ENOSPC; // nothing taken and no error said: the disk took no more
        bytes += n;
        numBytes -= (size_t) n;
    }
    return 0;
}

/** Makes the folder and those missing above it, topmost first; 0 or the error number. */
int makeFolders (const juce::File& folder)
{
    juce::Array<juce::File> missing;
    for (auto f = folder;; f = f.getParentDirectory())
    {
        struct stat info = {};
        if (::stat (f.getFullPathName().toRawUTF8(), &info) == 0)
        {
            if (!S_ISDIR (info.st_mode))
                return ENOTDIR;
            break;
        }
        if (errno != ENOENT)
            return errno;
        if (f.getParentDirectory() == f)
            return ENOENT; // no root to build on
        missing.add (f);
    }
    for (int i = missing.size(); --i >= 0;)
        if (::mkdir (missing.getReference (i).getFullPathName().toRawUTF8(), 0777) != 0 && errno != EEXIST)
            return errno;
    return 0;
}

/** A new file in the folder, opened for writing, that nobody else has; -1 with errno set. */
int createTemporary (const juce::File& folder, juce::File& temporary)
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < maxTemporaryNameTries; ++attempt)
    {
        // Short and hidden: it fits beside a name of any length, and a folder scan passes it by.
        temporary = folder.getChildFile (".ryx-" + juce::String ((int) ::getpid()) + "-" +
                                         juce::String (counter.fetch_add (1)) + ".tmp");
        const int fd = ::open (temporary.getFullPathName().toRawUTF8(),
                               O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, newFileMode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

Result writeThroughTemporary (const juce::File& target, const Filler& fill)
{
    const auto path = target.getFullPathName();
    if (path.isEmpty())
        return failed (target, ENOENT);

    struct stat existing = {};
    const bool exists = ::stat (path.toRawUTF8(), &existing) == 0;
    if (exists && S_ISDIR (existing.st_mode))
        return failed (target, EISDIR);

    const auto folder = target.getParentDirectory();
    if (const int error = makeFolders (folder); error != 0)
        return failed (target, error);

    juce::File temporary;
    const int fd = createTemporary (folder, temporary);
    if (fd < 0)
        return failed (target, errno);

    // A file the user made private stays private.
    if (exists && S_ISREG (existing.st_mode))
        ::fchmod (fd, existing.st_mode & 07777);

    int error = fill (fd);
    if (error == 0 && ::fsync (fd) != 0)
        error = errno;
    // Some file systems say only when the file is closed that its bytes found no room.
    if (::close (fd) != 0 && error == 0 && errno != EINTR)
        error = errno;
    if (error == 0 && ::rename (temporary.getFullPathName().toRawUTF8(), path.toRawUTF8()) != 0)
        error = errno;
    if (error != 0)
    {
        ::unlink (temporary.getFullPathName().toRawUTF8());
        return failed (target, error);
    }

    // The rename itself lasts once the folder is flushed; a folder that cannot be is no failure.
    if (const int dir = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        dir >= 0)
    {
        ::fsync (dir);
        ::close (dir);
    }
    return succeeded (target);
}
} // namespace

UserFileWriter::Failure UserFileWriter::failureFor (int errorNumber)
{
    switch (errorNumber)
    {
        case 0:
            return Failure::none;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return Failure::noSpace;
        case EACCES:
        case EPERM:
            return Failure::noPermission;
        case EROFS:
            return Failure::readOnlyDisk;
        case EISDIR:
            return Failure::folderInTheWay;
        case ENOTDIR:
            return Failure::fileInTheWay;
        case ENAMETOOLONG:
            return Failure::nameTooLong;
        default:
            return Failure::other;
    }
}

juce::String UserFileWriter::Result::reason() const
{
    switch (failure)
    {
        case Failure::none:
            return {};
        case Failure::noSpace:
            return "There is no space left on the disk.";
        case Failure::noPermission:
            return "You have no permission to write there.";
        case Failure::readOnlyDisk:
            return "The disk is read-only.";
        case Failure::folderInTheWay:
            return "A folder of that name is in the way.";
        case Failure::fileInTheWay:
            return "A file stands where a folder on the way should be.";
        case Failure::nameTooLong:
            return "The name is too long.";
        case Failure::sourceUnreadable:
            return "The file to copy cannot be read.";
        case Failure::sourceCut:
            return "The file to copy was cut short while it was copied.";
        case Failure::other:
            break;
    }
    const juce::String text (std::strerror (error));
    return (text.isNotEmpty() ? text : juce::String ("Unknown error")) + ".";
}

juce::String UserFileWriter::Result::describe() const
{
    return file.getFullPathName() + "\n" + reason();
}

UserFileWriter::Result UserFileWriter::write (const juce::File& target, const void* data, size_t numBytes)
{
    return writeThroughTemporary (target,
                                  [data, numBytes] (int fd) { return writeAll (fd, data, numBytes); });
}

UserFileWriter::Result UserFileWriter::writeText (const juce::File& target, const juce::String& text)
{
    const auto* utf8 = text.toRawUTF8();
    return write (target, utf8, std::strlen (utf8));
}

UserFileWriter::Result UserFileWriter::writeXml (const juce::File& target, const juce::XmlElement& document,
                                                 const juce::XmlElement::TextFormat& format)
{
    juce::MemoryOutputStream bytes;
    document.writeTo (bytes, format);
    return write (target, bytes.getData(), bytes.getDataSize());
}

UserFileWriter::Result UserFileWriter::copy (const juce::File& source, const juce::File& target)
{
    const auto input = OutsideFileInputStream::open (source);
    if (input == nullptr)
    {
        Result r;
        r.file = target;
        r.failure = Failure::sourceUnreadable;
        return r;
    }
    return copy (*input, target);
}

UserFileWriter::Result UserFileWriter::copy (OutsideFileInputStream& input, const juce::File& target)
{
    // A read gives nothing both at the end and on an error or a cut: what the source held when
    // opened tells a whole copy from a short one, which must not stand as a good copy.
    auto failure = Failure::none;
    int readError = 0;
    auto result = writeThroughTemporary (target, [&] (int fd) {
        if (!input.setPosition (0))
            return EINVAL;
        juce::HeapBlock<char> piece ((size_t) copyPieceBytes);
        for (;;)
        {
            const int n = input.read (piece.get(), copyPieceBytes);
            if (n <= 0)
                break;
            if (const int error = writeAll (fd, piece.get(), (size_t) n); error != 0)
                return error;
        }
        if (input.getPosition() >= input.getOpenedLength())
            return 0;
        readError = input.getReadError();
        failure = readError != 0 ? Failure::sourceUnreadable : Failure::sourceCut;
        return readError != 0 ? readError : EIO;
    });
    if (failure != Failure::none)
    {
        result.failure = failure;
        result.error = readError;
    }
    return result;
}

UserFileWriter::Result UserFileWriter::createFolder (const juce::File& folder)
{
    if (folder.getFullPathName().isEmpty())
        return failed (folder, ENOENT);
    const int error = makeFolders (folder);
    return error == 0 ? succeeded (folder) : failed (folder, error);
}
