#pragma once

#include "core/UserFileWriter.h"

#include <juce_core/juce_core.h>

/** Rewrites the sound-preset files of the older layout below a folder into the current one: the
    parameters that stood as attributes of the root move into a first child "pluginParameters",
    the header stays on the root and "outerHeaderOnly" is set, so the database reads the header
    from the opening tag. Files of another root tag, files already in the current layout and files
    that do not parse are left alone. The worker runs on its own thread; a progress window
    (message thread) reads getProgress while it runs, and the database scans again afterwards. */
class RyxPresetsUpdater : public juce::Thread
{
public:
    /** presetTagName: the root tag of the processor's presets ("RYX2"). */
    RyxPresetsUpdater (const juce::File& soundPresetsFolder, const juce::String& presetTagName);
    ~RyxPresetsUpdater() override;

    void run() override;
    /** Files parsed so far over files found, 0 to 1. */
    double getProgress() const { return progress.load(); }
    /** How many files could not be rewritten (each is left as it was), and the first of them. */
    int getFailureCount() const;
    UserFileWriter::Result getFirstFailure() const;

    /** Rewrites one document in memory; false when it is left as it was. */
    static bool updateDocument (juce::XmlElement& root, const juce::String& presetTagName);
    /** The header attributes that stay on the root. */
    static const juce::StringArray& headerNames();

    static constexpr int stopTimeoutMs = 10000;

    const juce::File folder;
    const juce::String tagName;

private:
    std::atomic<double> progress{0.0};
    juce::CriticalSection failureLock;
    int failureCount = 0;
    UserFileWriter::Result firstFailure;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxPresetsUpdater)
};
