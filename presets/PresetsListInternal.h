#pragma once

#include "presets/OnePreset.h"
#include "presets/TagColumn.h"

class PresetsList;

/** One scan of the sound presets folder and its result, made on the thread "AddingPresets": one
    record per preset file sorted by name, the six tag columns, and (filled later by the database
    on the message thread) the visible list. Shared by the database's references; the last one to
    go stops the thread and frees the records. When the walk ends, even cut short, it broadcasts a
    change that the database takes over on the message thread. */
class PresetsListInternal : public juce::Thread,
                            public juce::ReferenceCountedObject,
                            public juce::ChangeBroadcaster
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<PresetsListInternal>;

    PresetsListInternal (PresetsList* owner, const juce::File& presetsRoot, const juce::String& extension);
    ~PresetsListInternal() override;

    /** The scan itself; run () calls it on the scan thread. */
    void scan();
    /** The column of that name, or none. */
    TagColumn* findColumn (const juce::String& columnName) const;
    /** Whether the walk ran to its end and was broadcast. */
    bool isFinished() const { return finished.load(); }

    static constexpr int stopTimeoutMs = 10000;

    PresetsList* const owner;
    bool hasOldFormat = false;
    const juce::File presetsRoot;
    const juce::String extension;
    juce::OwnedArray<TagColumn> columns;
    juce::Array<OnePreset*> visiblePresets;
    juce::ReferenceCountedArray<OnePreset> presets;

private:
    void run() override;
    juce::Array<juce::File> findPresetFiles();
    void addToColumns (const OnePreset& preset);

    std::atomic<bool> finished{false};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetsListInternal)
};
