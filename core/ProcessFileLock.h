#pragma once

#include <juce_core/juce_core.h>

/** An exclusive lock on a file, held from construction to destruction, that other processes (and
    other locks on the same file in this one) wait for: the plug-in in several hosts, or beside
    the Standalone, shares one settings file. The lock file is made when missing and left in
    place; anything at its path that is not a regular file is never waited on. */
class ProcessFileLock
{
public:
    /** Tries for up to timeoutMs; isLocked() tells whether it was had. */
    ProcessFileLock (const juce::File& lockFile, int timeoutMs);
    ~ProcessFileLock();

    bool isLocked() const { return fd >= 0; }

private:
    int fd = -1;

    JUCE_DECLARE_NON_COPYABLE (ProcessFileLock)
};
