#pragma once

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

class PluginProcessor;

/** The preset loader of one processor: knows the current preset file and whether the sound was
    changed since it was loaded or saved, and applies a preset file to the processor. A request on
    the message thread is applied at once; any other thread wakes the "presetsManager" thread,
    which applies the newest request while holding the message-manager lock. A document applied
    by other means (the host's state) cancels whatever the thread has not applied yet. */
class PluginPresetManager : private juce::Thread
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void presetFileChanged (PluginPresetManager* loader, const juce::File& file) = 0;
        virtual void hasBeenModifiedChanged (PluginPresetManager* loader, bool modified) = 0;
    };

    explicit PluginPresetManager (PluginProcessor& owner);
    ~PluginPresetManager() override;

    /** Makes file the current preset and loads it (see the class comment). A missing file, a
        folder, or anything else that is not a regular file (a pipe, a device) only becomes
        current. The same file requested again without a change loads nothing. */
    void loadPresetFile (const juce::File& file);

    void setHasBeenModified (bool modified);
    bool hasBeenModified() const { return modifiedFlag.load(); }

    juce::File getCurrentPresetFile() const;
    /** Makes file current without loading it and tells the listeners (the host state does this). */
    void setCurrentPresetFile (const juce::File& file);
    juce::File getPendingPresetFile() const;

    void addListener (Listener* l) { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }

    /** True while a request from another thread waits for its loading pass or is in one, and
        while a document is being applied on any thread (a pass, or the host's state). */
    bool isLoading() const
    {
        return requestCount.load() != appliedCount.load() || documentsBeingApplied.load() > 0;
    }

    /** Cancels every request not applied yet, waits for a pass in progress and runs apply while
        no pass can start: the host's state wins over a preset still loading (any thread). */
    void applyInsteadOfPending (const std::function<void()>& apply);
    /** Runs read while no document is being applied: a state read on the host's thread never
        sees half of a preset that the loader's thread is applying (any thread). */
    void readWhileNothingIsApplied (const std::function<void()>& read);

    static constexpr int stopTimeoutMs = 2000;

    /** Where stored preset paths are relative to; a processor may point it elsewhere while it is
        being built (message thread). */
    juce::File presetsFolder;
    juce::String presetExtension{".preset"};
    juce::File defaultPresetFile;

private:
    void run() override;
    /** One loading pass; returns the file it applied (empty when it applied nothing). */
    juce::File runLoadingPass();
    void notifyPresetFileChanged (const juce::File& file);

    PluginProcessor& processor;
    /** Locked: a host restores its state on its own thread while the loader's thread or the
        message thread tells the listeners. Two calls at once would corrupt the list's record of
        its running calls, and the next removal would walk a dead one. */
    juce::ListenerList<Listener, juce::Array<Listener*, juce::CriticalSection>> listeners;
    mutable juce::CriticalSection fileLock;
    juce::File currentPresetFile, pendingPresetFile;
    std::atomic<bool> modifiedFlag{false};
    /** Counts requests so that the thread applies a request that arrived while it was busy. */
    std::atomic<juce::uint32> requestCount{0}, appliedCount{0};
    /** Counts cancellations (under fileLock): a pass applies its file only if none came since
        it took the file. */
    juce::uint32 generation = 0;
    /** Held while a document is applied, by a pass or by applyInsteadOfPending. */
    juce::CriticalSection applyLock;
    /** Documents being applied, the listeners' reactions included. */
    std::atomic<int> documentsBeingApplied{0};

    JUCE_DECLARE_NON_COPYABLE (PluginPresetManager)
};
