/*
 * Hands out the user and system data roots, using the platform folders unless setRoots has
 * replaced them. One spin lock guards both overrides, so any thread reads a root while setRoots
 * changes the pair at once. An empty override falls back to the platform default.
 */
#include "platform/AppSupportRoots.h"

namespace
{
juce::SpinLock rootsLock;
juce::File userOverride, systemOverride;

juce::File defaultUserRoot()
{
    return juce::File ("~/.config");
}

juce::File defaultSystemRoot()
{
    return juce::File ("~/.local/share");
}
} // namespace

juce::File AppSupportRoots::getUserRoot()
{
    const juce::SpinLock::ScopedLockType sl (rootsLock);
    return userOverride != juce::File() ? userOverride : defaultUserRoot();
}

juce::File AppSupportRoots::getSystemRoot()
{
    const juce::SpinLock::ScopedLockType sl (rootsLock);
    return systemOverride != juce::File() ? systemOverride : defaultSystemRoot();
}

void AppSupportRoots::setRoots (const juce::File& userRoot, const juce::File& systemRoot)
{
    const juce::SpinLock::ScopedLockType sl (rootsLock);
    userOverride = userRoot;
    systemOverride = systemRoot;
}

void AppSupportRoots::resetToDefaults()
{
    // Empty files clear both overrides.
    setRoots ({}, {});
}
