#include "core/PluginPresetManager.h"

#include "core/DataFolders.h"
#include "core/OutsideFile.h"
#include "core/PluginProcessor.h"
#include "core/XmlReader.h"
#include "platform/FileNameMatching.h"

namespace
{
/** Counts a document being applied for as long as it lives. */
struct ApplyingScope
{
    explicit ApplyingScope (std::atomic<int>& c) : count (c) { count.fetch_add (1); }
    ~ApplyingScope() { count.fetch_sub (1); }
    std::atomic<int>& count;
};

/** A regular file (or a link to one): a pipe, a device or a socket counts as missing, so it
    only becomes current and is never opened. */
bool isLoadableFile (const juce::File& f)
{
    return OutsideFile::isRegularFile (f);
}

juce::File makePresetsFolder (const PluginProcessor& processor)
{
    // Built while only the base exists, so every processor gets the synthesiser's folder. The
    // same folder as the presets root "Presets": found ignoring case, created when missing.
    const auto parent = getSystemAppSupportFolder (processor.PluginProcessor::getCompanyName(),
                                                   processor.PluginProcessor::getName());
    auto folder = FileNameMatching::childIgnoringCase (parent, "presets");
    if (!folder.exists())
        folder = parent.getChildFile ("Presets");
    folder.createDirectory();
    return folder;
}
} // namespace

PluginPresetManager::PluginPresetManager (PluginProcessor& owner)
    : juce::Thread ("presetsManager"), presetsFolder (makePresetsFolder (owner)), processor (owner)
{
}

PluginPresetManager::~PluginPresetManager()
{
    stopThread (stopTimeoutMs);
}

juce::File PluginPresetManager::getCurrentPresetFile() const
{
    const juce::ScopedLock sl (fileLock);
    return currentPresetFile;
}

juce::File PluginPresetManager::getPendingPresetFile() const
{
    const juce::ScopedLock sl (fileLock);
    return pendingPresetFile;
}

void PluginPresetManager::setCurrentPresetFile (const juce::File& file)
{
    {
        const juce::ScopedLock sl (fileLock);
        currentPresetFile = file;
    }
    notifyPresetFileChanged (file);
}

void PluginPresetManager::notifyPresetFileChanged (const juce::File& file)
{
    listeners.call ([this, &file] (Listener& l) { l.presetFileChanged (this, file); });
}

void PluginPresetManager::setHasBeenModified (bool modified)
{
    if (processor.loadingState.load())
        return;
    if (modifiedFlag.exchange (modified) == modified)
        return;
    listeners.call ([this, modified] (Listener& l) { l.hasBeenModifiedChanged (this, modified); });
}

void PluginPresetManager::loadPresetFile (const juce::File& file)
{
    if (!isLoadableFile (file))
    {
        setCurrentPresetFile (file);
        return;
    }

    bool alreadyPending;
    {
        const juce::ScopedLock sl (fileLock);
        alreadyPending = pendingPresetFile.getFullPathName().equalsIgnoreCase (file.getFullPathName());
    }

    if (!(alreadyPending && !hasBeenModified()))
    {
        {
            const juce::ScopedLock sl (fileLock);
            pendingPresetFile = file;
            ++generation;
        }

        if (juce::MessageManager::existsAndIsCurrentThread())
        {
            runLoadingPass();
        }
        else
        {
            // The thread stays up between requests: one that exits as a request arrives
            // would lose it.
            ++requestCount;
            startThread();
            notify();
        }
    }

    setHasBeenModified (false);
}

void PluginPresetManager::applyInsteadOfPending (const std::function<void()>& apply)
{
    {
        const juce::ScopedLock sl (fileLock);
        pendingPresetFile = juce::File();
        ++generation;
    }
    const juce::ScopedLock sl (applyLock);
    const ApplyingScope counted (documentsBeingApplied);
    apply();
}

void PluginPresetManager::readWhileNothingIsApplied (const std::function<void()>& read)
{
    const juce::ScopedLock sl (applyLock);
    read();
}

void PluginPresetManager::run()
{
    // Apply requests until none is left that arrived after the pass took its file: the newest
    // request always wins, even when it came in while a pass was running.
    while (!threadShouldExit())
    {
        const auto handled = requestCount.load();
        if (handled == appliedCount.load())
        {
            wait (-1);
            continue;
        }
        runLoadingPass();
        appliedCount.store (handled);
    }
}

juce::File PluginPresetManager::runLoadingPass()
{
    // Counted from the start: a file read on the message thread is part of its load.
    const ApplyingScope counted (documentsBeingApplied);
    const bool onLoaderThread = !juce::MessageManager::existsAndIsCurrentThread();
    const juce::MessageManagerLock mml (onLoaderThread ? this : nullptr);
    if (!mml.lockWasGained())
        return {};

    const juce::ScopedLock applying (applyLock);
    juce::File file;
    juce::uint32 takenAt;
    {
        const juce::ScopedLock sl (fileLock);
        file = pendingPresetFile;
        takenAt = generation;
    }
    if (!isLoadableFile (file))
        return {};

    const auto document = XmlReader::parse (file);
    if ((onLoaderThread && threadShouldExit()) || document == nullptr)
        return {};
    {
        // Superseded or cancelled while it was read.
        const juce::ScopedLock sl (fileLock);
        if (takenAt != generation)
            return {};
    }

    processor.loadParametersFromXml (*document);
    setCurrentPresetFile (file);
    setHasBeenModified (false);
    return file;
}
