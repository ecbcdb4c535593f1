#pragma once

#include "presets/OnePreset.h"

#include <juce_events/juce_events.h>

#include <functional>

/** Loads the preset the database made current, on the message thread, once for a burst of
    changes: only the last requested file is loaded. The request may come from the preset
    loader's thread, so the pending file is guarded by a small lock. */
class PresetLoadRequest : private juce::AsyncUpdater
{
public:
    /** load: the loader's loadPresetFile; loadedFile: its current file. */
    PresetLoadRequest (std::function<void (const juce::File&)> load, std::function<juce::File()> loadedFile);
    ~PresetLoadRequest() override;

    /** A new current preset: loads its file later unless it is the loaded one already. */
    void presetBecameCurrent (const OnePreset* preset);
    juce::File getPendingFile() const;

private:
    void handleAsyncUpdate() override;

    std::function<void (const juce::File&)> load;
    std::function<juce::File()> loadedFile;
    mutable juce::SpinLock fileLock;
    juce::File pendingFile;
};
