#pragma once

#include "core/PluginPresetManager.h"
#include "presets/OnePreset.h"
#include "presets/PresetFilter.h"
#include "presets/PresetsListInternal.h"

#include <juce_events/juce_events.h>

/** The database of sound presets of one synthesiser processor. It scans the presets folder on the
    thread "AddingPresets" into one record per preset file with six tag columns, takes a finished
    scan over on the message thread, keeps the visible (filtered, sorted) list and the current
    preset, and tells its listeners. It follows the preset loader: a loaded file's record becomes
    current. Its own change broadcast says that the columns' available values were recomputed.

    listLock guards the scans, the current preset and the listener calls; every accessor takes
    it, and a reader that walks a list across several calls takes it around the walk. Records are
    shared: one handed out (getPreset, getVisiblePreset, getCurrentPreset) stays valid after a
    rescan has dropped its scan. Message thread, but for the host's program calls (any thread,
    under the lock) and presetFileChanged (also the loader's thread, under the message-manager
    lock). */
class PresetsList : public juce::ChangeListener,
                    public juce::ChangeBroadcaster,
                    public PluginPresetManager::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void presetsListChanged (PresetsList*) = 0;
        virtual void presetsListSorted (PresetsList*) = 0;
        virtual void currentPresetChanged (PresetsList*, OnePreset*) = 0;
        virtual void columnValuesChanged (PresetsList*, const juce::String& /*columnName*/) {}
    };

    /** Starts the first scan at once; startFile's record becomes current when it finishes. */
    PresetsList (const juce::File& presetsRoot, const juce::String& fileExtension,
                 const juce::File& startFile);
    ~PresetsList() override;

    /** Starts a new scan, discarding a running one. When it is taken over, the record of
        fileToMakeCurrent becomes current; an empty file keeps the current preset's (or the one
        a running scan was to make current). */
    void rescan (const juce::File& fileToMakeCurrent);
    /** Whether a scan is running (it has not been taken over yet). */
    bool isScanning() const;
    /** Waits up to timeoutMs for the first scan and takes it over on the calling thread. For the
        creation of a plug-in instance: hosts read the program names once, right after creating
        it, and some never ask again. True when a scan has been taken over. */
    bool finishFirstScan (int timeoutMs);

    void presetFileChanged (PluginPresetManager*, const juce::File& file) override;
    void hasBeenModifiedChanged (PluginPresetManager*, bool) override {}
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    OnePreset::Ptr getCurrentPreset() const;
    /** Makes preset (none allowed) current and tells the listeners, unless it is current already. */
    void setCurrentPreset (OnePreset* preset);
    /** Moves the current preset through the visible list by delta, wrapping around. */
    void stepCurrentPreset (int delta);

    /** True once a scan has been taken over; before that every list is empty. */
    bool hasFinishedScan() const;
    int getNumPresets() const;
    /** A record of the whole list (in name order); none outside it. */
    OnePreset::Ptr getPreset (int index) const;
    int getNumVisiblePresets() const;
    OnePreset::Ptr getVisiblePreset (int index) const;
    /** The position of preset in the visible list, -1 when it is not there. */
    int indexOfVisiblePreset (const OnePreset* preset) const;
    bool hasOldFormatPresets() const;

    /** Copies of a tag column's values; empty without a scan or for an unknown column. */
    juce::StringArray getColumnValues (const juce::String& columnName) const;
    juce::StringArray getAvailableColumnValues (const juce::String& columnName) const;
    /** Adds a value to a column (no file changes) and tells the listeners. */
    void addColumnValue (const juce::String& columnName, const juce::String& value);
    /** Removes a value from a column and from every record, rewriting the files that held it; a
        file that could not be written keeps it, and the first such failure is returned. */
    UserFileWriter::Result removeColumnValue (const juce::String& columnName, const juce::String& value);

    /** Rebuilds the visible list (in name order) and every column's rejected list from the filter,
        then tells the listeners presetsListChanged. */
    void refilter();
    /** Sorts the visible list (PresetComparator keys; 0 does nothing) and tells the listeners
        presetsListSorted when the order changed. */
    void sortBy (int sortKey, bool forwards);

    void addListener (Listener* l);
    void removeListener (Listener* l);

    PresetFilter& getFilter() { return filter; }

    const juce::File presetsRoot;
    const juce::String extension;
    /** The database's one lock (recursive). */
    juce::CriticalSection listLock;

private:
    void takeOverScan (PresetsListInternal* scan);
    void recomputeAvailableValues();
    OnePreset* findRecord (const juce::File& file) const;

    juce::ListenerList<Listener> listeners;
    /** The record of the file to make current when the running scan is taken over. */
    OnePreset::Ptr pendingPreset;
    OnePreset::Ptr currentPreset;
    PresetsListInternal::Ptr scanningList, finishedList;
    PresetFilter filter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetsList)
};
