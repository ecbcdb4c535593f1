/*
 * Runs one scan of the presets folder. The thread body walks the folder for files with the
 * extension and sorts their paths. It then builds one record per file, gathers each tag column's
 * distinct values and sorts the records by name. Last, it marks the scan finished and broadcasts a
 * change. The destructor detaches the owner before stopping the thread, and findColumn serves
 * lookups by column name once the scan is done.
 */
#include "presets/PresetsListInternal.h"

#include "core/FolderWalk.h"

#include "presets/PresetColumns.h"
#include "presets/PresetComparator.h"
#include "presets/PresetsList.h"

PresetsListInternal::PresetsListInternal (PresetsList* ownerList, const juce::File& root,
                                          const juce::String& fileExtension)
    : juce::Thread ("AddingPresets"), owner (ownerList), presetsRoot (root), extension (fileExtension)
{
}

PresetsListInternal::~PresetsListInternal()
{
    // Detaching first keeps a change message still queued from this scan from reaching an owner
    // that has already dropped it.
    if (owner != nullptr)
        removeChangeListener (owner);
    // Sets the exit flag that both loops of scan check, then waits up to stopTimeoutMs for the
    // thread to end.
    stopThread (stopTimeoutMs);
}

void PresetsListInternal::run()
{
    scan();
}

juce::Array<juce::File> PresetsListInternal::findPresetFiles()
{
    // The extension matches ignoring case, as on the file systems the presets come from; each
    // real folder is walked once, whatever links lead back into it, and only plain files count.
    juce::Array<juce::File> files;
    FolderWalk::walk (presetsRoot, true, FolderWalk::Find::files, [&] (const FolderWalk::Entry& entry) {
        if (entry.file.getFileName().endsWithIgnoreCase (extension))
            files.add (entry.file);
        // Returning false ends the walk once a stop is requested, leaving a partial file list.
        return !threadShouldExit();
    });

    // A natural, case-insensitive path order ("Pad 2" before "Pad 10") fixes the order in which
    // records are made.
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b) {
        return a.getFullPathName().compareNatural (b.getFullPathName(), false) < 0;
    });
    return files;
}

void PresetsListInternal::scan()
{
    const auto files = findPresetFiles();

    // The columns are rebuilt for each scan, in PresetColumns::all order.
    columns.clear();
    for (const auto* name : PresetColumns::all)
        columns.add (new TagColumn (name));

    for (const auto& file : files)
    {
        // A stop request also cuts this loop short; the records made so far are still sorted,
        // marked finished and broadcast.
        if (threadShouldExit())
            break;

        OnePreset::Ptr preset (new OnePreset (file, presetsRoot));
        // A file that yields no name gets no record and adds no column values.
        if (preset->name.isEmpty())
            continue;
        if (preset->needsUpdate)
            hasOldFormat = true;
        addToColumns (*preset);
        presets.add (preset);
    }

    PresetComparator byName;
    // The stable sort keeps records of equal name in the path order from findPresetFiles.
    std::stable_sort (presets.begin(), presets.end(), [&byName] (const OnePreset* a, const OnePreset* b) {
        return byName.compareElements (a, b) < 0;
    });

    // Set before the broadcast, so the owner's callback already sees isFinished true.
    finished = true;
    sendChangeMessage();
}

void PresetsListInternal::addToColumns (const OnePreset& preset)
{
    for (auto* column : columns)
    {
        const auto& list = preset.listForColumn (column->name);
        // A single-value column takes only a record's first value; a record with no values adds
        // nothing, since list[0] is then an empty string.
        if (PresetColumns::takesFirstValueOnly (column->name))
        {
            if (list[0].isNotEmpty())
                column->allValues.addIfNotAlreadyThere (list[0]);
            continue;
        }
        // addIfNotAlreadyThere keeps the values in first-met order without duplicates, matching
        // case-sensitively.
        for (const auto& value : list)
            column->allValues.addIfNotAlreadyThere (value);
    }
}

// A linear search with an exact, case-sensitive name match.
TagColumn* PresetsListInternal::findColumn (const juce::String& columnName) const
{
    for (auto* column : columns)
        if (column->name == columnName)
            return column;
    return nullptr;
}
