#pragma once

#include "core/PluginPresetManager.h"
#include "presets/OnePreset.h"

#include <juce_events/juce_events.h>

/** One finished scan of the presets folder: every record, and the visible (filtered, sorted) list. */
class PresetsListInternal : public juce::ReferenceCountedObject
{
public:
    juce::OwnedArray<OnePreset> presets;
    juce::Array<OnePreset*> visiblePresets;
};

/** The database of sound presets of one synthesiser processor. So far it has no scan: it holds
    the folder, the extension, its lock, its listeners and the current preset, and answers as a
    database whose first scan has not finished. Message thread. */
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

    PresetsList (const juce::File& presetsRoot, const juce::String& fileExtension,
                 const juce::File& startFile);
    ~PresetsList() override;

    void addListener (Listener* l) { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }

    OnePreset* getCurrentPreset() const { return currentPreset; }

    void presetFileChanged (PluginPresetManager*, const juce::File&) override {}
    void hasBeenModifiedChanged (PluginPresetManager*, bool) override {}
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    const juce::File presetsRoot;
    const juce::String extension;
    /** Guards the scan result and its visible list. */
    juce::CriticalSection listLock;
    OnePreset* currentPreset = nullptr;
    /** The last finished scan; none until the first scan has finished. */
    juce::ReferenceCountedObjectPtr<PresetsListInternal> finishedList;

private:
    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetsList)
};
