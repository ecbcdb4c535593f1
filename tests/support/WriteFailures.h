#pragma once

#include <juce_core/juce_core.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

/** What makes a user's save fail on their own machine, made by a test in a temporary folder. */
namespace WriteFailures
{
/** A folder on a file system of its own that is full to the last byte: a 2 MB tmpfs, filled.
    Mounting needs root; elsewhere isReady() is false and why() says so. */
class FullFolder
{
public:
    explicit FullFolder (const juce::File& where) : folder (where)
    {
        folder.createDirectory();
        if (::mount ("tmpfs", folder.getFullPathName().toRawUTF8(), "tmpfs", MS_NOSUID | MS_NODEV,
                     "size=2m") != 0)
        {
            reason = "no tmpfs could be mounted here (needs root)";
            return;
        }
        mounted = true;
        fill();
    }

    ~FullFolder()
    {
        if (mounted)
            ::umount2 (folder.getFullPathName().toRawUTF8(), MNT_DETACH);
    }

    bool isReady() const { return mounted && reason.isEmpty(); }
    juce::String why() const { return reason; }
    /** Room for a few files again. */
    void makeRoom() { filler.deleteFile(); }

    /** Full again, to the last byte. */
    void fill()
    {
        filler = folder.getChildFile ("filler");
        const int fd = ::open (filler.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0)
        {
            reason = "the filler could not be made";
            return;
        }
        // Large pieces first, then single bytes, until the disk takes no more.
        std::vector<char> piece (1 << 16, 'x');
        for (size_t size = piece.size(); size > 0; size /= 16)
            while (::write (fd, piece.data(), size) > 0)
            {
            }
        ::close (fd);
    }

private:
    juce::File folder, filler;
    bool mounted = false;
    juce::String reason;
};

/** File access of the calling thread as a user without privileges, for as long as it lives:
    root passes every permission check, so a folder at mode 555 or a file at 000 stops a save or a
    read only for a normal user. Nothing changes when the tests run as one. */
class UnprivilegedAccess
{
public:
    static constexpr uid_t nobody = 65534;

    UnprivilegedAccess()
    {
        if (::geteuid() != 0)
            return;
        ::setfsgid (nobody);
        ::setfsuid (nobody);
        active = true;
    }

    ~UnprivilegedAccess()
    {
        if (!active)
            return;
        ::setfsuid (0);
        ::setfsgid (0);
    }

private:
    bool active = false;
};

/** A folder that the files at least cannot be written into by a normal user (mode 555). */
inline bool makeReadOnly (const juce::File& folder)
{
    return folder.createDirectory() && ::chmod (folder.getFullPathName().toRawUTF8(), 0555) == 0;
}
} // namespace WriteFailures
