#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

/** An "xdg-open" of our own first on PATH for the lifetime of the object: it writes the number
    of its arguments and the first one to "arguments", its process and session IDs to "session",
    and exits with the status given: at once, or once the test calls release(). PATH is restored
    afterwards. */
class FakeOpener
{
public:
    enum class Ends
    {
        atOnce,
        whenReleased
    };

    explicit FakeOpener (int exitStatus, Ends ends = Ends::atOnce)
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("ryx-opener-" + juce::Uuid().toString())),
          oldPath (juce::SystemStats::getEnvironmentVariable ("PATH", {}))
    {
        folder.createDirectory();
        const auto script = folder.getChildFile ("xdg-open");
        // A held opener gives up after a minute or once its folder is gone, so that a test that
        // failed before releasing it leaves nothing running.
        const juce::String hold =
            ends == Ends::whenReleased
                ? "i=0\n"
                  "while [ ! -e release ] && [ -d \"$PWD\" ] && [ $i -lt 6000 ]; do sleep 0.01; i=$((i+1)); done\n"
                : "";
        script.replaceWithText (
            "#!/bin/sh\n"
            "cd \"$(dirname \"$0\")\"\n"
            "printf '%s\\n' \"$#\" \"$1\" > arguments.part && mv arguments.part arguments\n"
            "cut -d' ' -f1,6 /proc/$$/stat > session\n" +
                // An external command: a redirection that fails (the folder went with a test that
                // no longer waits) would end the shell itself with another status.
                hold + "touch ended 2>/dev/null\nexit " + juce::String (exitStatus) + "\n",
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

    /** Lets a held opener end. */
    void release() const { folder.getChildFile ("release").create(); }

    /** Whether the opener ran to its end. */
    bool hasEnded() const { return folder.getChildFile ("ended").exists(); }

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
