#pragma once

#include <juce_core/juce_core.h>

/** Where this system keeps its per-user and its shared data on this platform.

    The user root holds per-user files (the settings file, the update log); the system root holds
    factory content and user presets, and must be writable because presets are saved there.
    On Linux these are ~/.config and ~/.local/share. Tests point both somewhere else with
    setRoots() so that nothing touches the real home folder. Any thread may read them. */
class AppSupportRoots
{
public:
    static juce::File getUserRoot();
    static juce::File getSystemRoot();

    /** Redirects both roots; an empty file restores the platform default for that root. */
    static void setRoots (const juce::File& userRoot, const juce::File& systemRoot);
    static void resetToDefaults();

private:
    AppSupportRoots() = delete;
};
