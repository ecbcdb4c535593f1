/*
 * The file of a newly current preset is compared with the loader's file, stored under the spin
 * lock and loaded from handleAsyncUpdate. Repeated triggers before the message thread runs
 * collapse into one load of the latest file.
 */
#include "gui/presets/PresetLoadRequest.h"

PresetLoadRequest::PresetLoadRequest (std::function<void (const juce::File&)> loader,
                                      std::function<juce::File()> currentFile)
    : load (std::move (loader)), loadedFile (std::move (currentFile))
{
}

PresetLoadRequest::~PresetLoadRequest()
{
    // Cancelled so that a pending load never runs once this object is destroyed.
    cancelPendingUpdate();
}

void PresetLoadRequest::presetBecameCurrent (const OnePreset* preset)
{
    if (preset == nullptr || preset->file == loadedFile())
        return;
    {
        const juce::SpinLock::ScopedLockType lock (fileLock);
        pendingFile = preset->file;
    }
    triggerAsyncUpdate();
}

juce::File PresetLoadRequest::getPendingFile() const
{
    const juce::SpinLock::ScopedLockType lock (fileLock);
    return pendingFile;
}

void PresetLoadRequest::handleAsyncUpdate()
{
    load (getPendingFile());
}
