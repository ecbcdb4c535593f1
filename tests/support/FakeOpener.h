#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

/** An "xdg-open" of our own first on PATH for the lifetime of the object: it writes the number
    of its arguments and the first one to "arguments", its process and session IDs to "session",
    waits, and exits with the status given. PATH is restored afterwards. */
class FakeOpener
{
public:
    explicit FakeOpener (int exitStatus, double seconds = 0.0)
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("ryx-opener-" + juce::Uuid().toString())),
          oldPath (juce::SystemStats::getEnvironmentVariable ("PATH", {}))
    {
        folder.createDirectory();
        const auto script = folder.getChildFile ("xdg-open");
        script.replaceWithText (
            "#!/bin/sh\n"
            "cd \"$(dirname \"$0\")\"\n"
            "printf '%s\\n' \"$#\" \"$1\" > arguments.part && mv arguments.part arguments\n"
            "cut -d' ' -f1,6 /proc/$$/stat > session\n"
            "sleep " +
                juce::String (seconds) + "\nexit " + juce::String (exitStatus) + "\n",
            false, false, "\n");
        script.setExecutePermission (true);
        setPath (folder.getFullPathName() + ":" + oldPath);
    }

    ~FakeOpener()
    {
        setPath (oldPath);
        folder.deleteRecursively();
    }

    /** A PATH of this folder alone, with no opener in it (after removeOpener). */
    void removeOpener()
    {
        folder.getChildFile ("xdg-open").deleteFile();
        setPath (folder.getFullPathName());
    }

    /** The lines the opener wrote: its argument count and first argument; empty before it ran. */
    juce::StringArray arguments() const
    {
        juce::StringArray lines;
        folder.getChildFile ("arguments").readLines (lines);
        lines.removeEmptyStrings();
        return lines;
    }

    /** Whether the opener ran as the leader of a session of its own. */
    bool ranInItsOwnSession() const
    {
        const auto ids =
            juce::StringArray::fromTokens (folder.getChildFile ("session").loadFileAsString().trim(), false);
        return ids.size() == 2 && ids[0] == ids[1];
    }

private:
    static void setPath (const juce::String& path) { setenv ("PATH", path.toRawUTF8(), 1); }

    juce::File folder;
    juce::String oldPath;
};
