#pragma once

#include "platform/AppSupportRoots.h"

#include <juce_core/juce_core.h>

/** Points the per-user and shared data roots into a fresh temporary folder for the lifetime of
    the object, and removes the folder afterwards. */
class TempDataRoots
{
public:
    TempDataRoots()
        // A unique name: CTest runs tests as parallel processes.
        : base (juce::File::getSpecialLocation (juce::File::tempDirectory)
                    .getChildFile ("ryx-test-" + juce::Uuid().toString()))
    {
        base.createDirectory();
        AppSupportRoots::setRoots (userRoot(), systemRoot());
    }

    ~TempDataRoots()
    {
        AppSupportRoots::resetToDefaults();
        base.deleteRecursively();
    }

    juce::File userRoot() const { return base.getChildFile ("user"); }
    juce::File systemRoot() const { return base.getChildFile ("system"); }
    juce::File folder() const { return base; }

private:
    juce::File base;
};
