#include "presets/PresetsList.h"

#include "presets/PresetColumns.h"
#include "presets/PresetComparator.h"

#include <unordered_map>

namespace
{
bool sameFile (const juce::File& a, const juce::File& b)
{
    return a.getFullPathName().equalsIgnoreCase (b.getFullPathName());
}
} // namespace

PresetsList::PresetsList (const juce::File& root, const juce::String& fileExtension,
                          const juce::File& startFile)
    : presetsRoot (root), extension (fileExtension)
{
    filter.addChangeListener (this);
    rescan (startFile);
}

PresetsList::~PresetsList()
{
    filter.removeChangeListener (this);
    // A running scan is stopped here; the records a view still holds stay valid.
    const juce::ScopedLock sl (listLock);
    scanningList = nullptr;
    finishedList = nullptr;
    pendingPreset = nullptr;
    currentPreset = nullptr;
}

void PresetsList::rescan (const juce::File& fileToMakeCurrent)
{
    const juce::ScopedLock sl (listLock);
    // No file keeps the preset that is current, or that a running scan was to make current.
    auto file = fileToMakeCurrent;
    if (file.getFileName().isEmpty() && pendingPreset != nullptr)
        file = pendingPreset->file;
    else if (file.getFileName().isEmpty() && currentPreset != nullptr)
        file = currentPreset->file;
    // Only its file is used: it need not exist.
    pendingPreset = new OnePreset (file, presetsRoot);

    PresetsListInternal::Ptr scan (new PresetsListInternal (this, presetsRoot, extension));
    scan->addChangeListener (this);
    scan->startThread();
    // The previous running scan, with no other reference, is stopped and freed here.
    scanningList = scan;
}

bool PresetsList::isScanning() const
{
    const juce::ScopedLock sl (listLock);
    return scanningList != nullptr;
}

bool PresetsList::finishFirstScan (int timeoutMs)
{
    PresetsListInternal::Ptr scan;
    {
        const juce::ScopedLock sl (listLock);
        if (finishedList != nullptr || scanningList == nullptr)
            return finishedList != nullptr;
        scan = scanningList;
    }

    // Its change message, when it arrives, finds no running scan and is ignored.
    if (scan->waitForThreadToExit (timeoutMs))
        takeOverScan (scan.get());
    return hasFinishedScan();
}

void PresetsList::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &filter)
    {
        refilter();
        recomputeAvailableValues();
        return;
    }

    const juce::ScopedLock sl (listLock);
    if (scanningList != nullptr && source == static_cast<juce::ChangeBroadcaster*> (scanningList.get()))
        takeOverScan (scanningList.get());
}

void PresetsList::takeOverScan (PresetsListInternal* scan)
{
    // The check and the swap under one lock: a new instance may take its first scan over on the
    // host's thread while the scan's own message arrives on the message thread. The listeners are
    // told under the lock too, so that no thread changes the listener list meanwhile.
    const juce::ScopedLock sl (listLock);
    if (scan == nullptr || scan != scanningList.get() || !scan->isFinished())
        return; // a discarded scan, or taken over already

    finishedList = scanningList;
    scanningList = nullptr;

    if (pendingPreset != nullptr)
    {
        // A file the new scan does not hold leaves no preset current: the old record would
        // belong to a scan that is gone.
        currentPreset = findRecord (pendingPreset->file);
        pendingPreset = nullptr;
    }
    else if (currentPreset != nullptr)
    {
        currentPreset = findRecord (currentPreset->file);
    }
    refilter();

    const OnePreset::Ptr current = currentPreset;
    listeners.call ([this, &current] (Listener& l) { l.currentPresetChanged (this, current.get()); });
    listeners.call ([this] (Listener& l) { l.presetsListChanged (this); });
}

OnePreset* PresetsList::findRecord (const juce::File& file) const
{
    if (finishedList == nullptr)
        return nullptr;
    for (auto* preset : finishedList->presets)
        if (sameFile (preset->file, file))
            return preset;
    return nullptr;
}

void PresetsList::presetFileChanged (PluginPresetManager*, const juce::File& file)
{
    const juce::ScopedLock sl (listLock);
    if (finishedList == nullptr)
    {
        // The first scan makes it current when it is taken over.
        pendingPreset = file.existsAsFile() ? new OnePreset (file, presetsRoot) : nullptr;
        return;
    }

    if (auto* record = findRecord (file))
    {
        // A running scan must not bring back the file it was started for: this one was loaded.
        if (scanningList != nullptr)
            pendingPreset = record;
        currentPreset = record;
        listeners.call ([this, record] (Listener& l) { l.currentPresetChanged (this, record); });
        return;
    }
    rescan (file); // a file added since the last scan
}

OnePreset::Ptr PresetsList::getCurrentPreset() const
{
    const juce::ScopedLock sl (listLock);
    return currentPreset;
}

void PresetsList::setCurrentPreset (OnePreset* preset)
{
    const juce::ScopedLock sl (listLock);
    if (preset == currentPreset.get())
        return;
    currentPreset = preset;
    listeners.call ([this, preset] (Listener& l) { l.currentPresetChanged (this, preset); });
}

void PresetsList::stepCurrentPreset (int delta)
{
    const juce::ScopedLock sl (listLock);
    if (finishedList == nullptr)
        return;
    const auto& visible = finishedList->visiblePresets;
    const int n = visible.size();
    if (n < 1)
        return;

    const int i = visible.indexOf (currentPreset.get());
    // Remainders of truncating division: a hidden current preset steps +1 to the first row.
    const int next = ((i + delta) % n + n) % n;
    if (visible.getUnchecked (next) != currentPreset.get())
        setCurrentPreset (visible.getUnchecked (next));
}

bool PresetsList::hasFinishedScan() const
{
    const juce::ScopedLock sl (listLock);
    return finishedList != nullptr;
}

int PresetsList::getNumPresets() const
{
    const juce::ScopedLock sl (listLock);
    return finishedList != nullptr ? finishedList->presets.size() : 0;
}

OnePreset::Ptr PresetsList::getPreset (int index) const
{
    const juce::ScopedLock sl (listLock);
    return finishedList != nullptr ? finishedList->presets[index] : nullptr;
}

int PresetsList::getNumVisiblePresets() const
{
    const juce::ScopedLock sl (listLock);
    return finishedList != nullptr ? finishedList->visiblePresets.size() : 0;
}

OnePreset::Ptr PresetsList::getVisiblePreset (int index) const
{
    const juce::ScopedLock sl (listLock);
    return finishedList != nullptr ? finishedList->visiblePresets[index] : nullptr;
}

int PresetsList::indexOfVisiblePreset (const OnePreset* preset) const
{
    const juce::ScopedLock sl (listLock);
    return finishedList != nullptr ? finishedList->visiblePresets.indexOf (const_cast<OnePreset*> (preset))
                                   : -1;
}

bool PresetsList::hasOldFormatPresets() const
{
    const juce::ScopedLock sl (listLock);
    return finishedList != nullptr && finishedList->hasOldFormat;
}

juce::StringArray PresetsList::getColumnValues (const juce::String& columnName) const
{
    const juce::ScopedLock sl (listLock);
    if (finishedList == nullptr)
        return {};
    auto* column = finishedList->findColumn (columnName);
    return column != nullptr ? column->allValues : juce::StringArray();
}

juce::StringArray PresetsList::getAvailableColumnValues (const juce::String& columnName) const
{
    const juce::ScopedLock sl (listLock);
    if (finishedList == nullptr)
        return {};
    auto* column = finishedList->findColumn (columnName);
    return column != nullptr ? column->availableValues : juce::StringArray();
}

void PresetsList::addColumnValue (const juce::String& columnName, const juce::String& value)
{
    const juce::ScopedLock sl (listLock);
    if (finishedList == nullptr)
        return;
    // As a record would store it: a ";" would split it into two values.
    const auto cleaned = OnePreset::cleanValue (value);
    for (auto* column : finishedList->columns)
        if (column->name == columnName)
            column->allValues.addIfNotAlreadyThere (cleaned);
    listeners.call ([this, &columnName] (Listener& l) { l.columnValuesChanged (this, columnName); });
}

UserFileWriter::Result PresetsList::removeColumnValue (const juce::String& columnName,
                                                       const juce::String& value)
{
    const juce::ScopedLock sl (listLock);
    UserFileWriter::Result firstFailure;
    if (finishedList == nullptr)
        return firstFailure;

    for (auto* column : finishedList->columns)
        if (column->name == columnName)
            column->allValues.removeString (value);

    const auto attribute = PresetColumns::attributeName (columnName);
    for (auto* preset : finishedList->presets)
    {
        auto& list = preset->listForColumn (columnName);
        if (list.contains (value))
        {
            // A file that could not be written keeps the value, and so does its record.
            auto without = list;
            without.removeString (value);
            if (preset->writeListAttribute (attribute, without))
                list = without;
            else if (firstFailure)
                firstFailure = preset->lastWrite;
        }
        preset->sendChangeMessage();
    }
    if (!firstFailure)
        for (auto* column : finishedList->columns)
            if (column->name == columnName)
                column->allValues.addIfNotAlreadyThere (value);
    listeners.call ([this, &columnName] (Listener& l) { l.columnValuesChanged (this, columnName); });
    return firstFailure;
}

void PresetsList::refilter()
{
    const juce::ScopedLock sl (listLock);
    if (finishedList == nullptr)
        return;

    auto& scan = *finishedList;
    scan.visiblePresets.clearQuick();
    for (auto* column : scan.columns)
        column->rejectedPresets.clearQuick();

    auto reject = [&scan] (const char* columnName, OnePreset* preset) {
        if (auto* column = scan.findColumn (columnName))
            column->rejectedPresets.add (preset);
    };

    for (auto* preset : scan.presets)
    {
        bool passes = true;
        if (filter.banks.size() > 0 && !filter.banks.contains (preset->bank[0]))
        {
            reject (PresetColumns::bank, preset);
            passes = false;
        }
        if (!PresetFilter::matchesAny (preset->genres, filter.genres))
        {
            reject (PresetColumns::genres, preset);
            passes = false;
        }
        if (!filter.matchesCategory (*preset))
        {
            reject (PresetColumns::categories, preset);
            passes = false;
        }
        if (!PresetFilter::matchesAny (preset->subCategories, filter.subCategories))
        {
            reject (PresetColumns::subCategories, preset);
            passes = false;
        }
        if (!PresetFilter::matchesAny (preset->userTags, filter.userTags))
        {
            reject (PresetColumns::userTags, preset);
            passes = false;
        }
        // Authors narrow the list, never the values the other columns offer.
        const bool authorPasses = filter.authors.isEmpty() || filter.authors.contains (preset->author[0]);
        if (passes && authorPasses && filter.matchesSearch (*preset))
            scan.visiblePresets.add (preset);
    }

    listeners.call ([this] (Listener& l) { l.presetsListChanged (this); });
}

void PresetsList::recomputeAvailableValues()
{
    {
        const juce::ScopedLock sl (listLock);
        if (finishedList == nullptr)
            return;

        // Which columns reject each record, one bit a column: one pass over the rejected lists.
        const auto& columns = finishedList->columns;
        std::unordered_map<const OnePreset*, unsigned> rejectedBy;
        for (int c = 0; c < columns.size(); ++c)
            for (auto* preset : columns[c]->rejectedPresets)
                rejectedBy[preset] |= 1u << c;

        for (auto* column : columns)
            column->availableValues.clearQuick();

        for (auto* preset : finishedList->presets)
        {
            const auto found = rejectedBy.find (preset);
            const unsigned mask = found != rejectedBy.end() ? found->second : 0u;
            for (int c = 0; c < columns.size(); ++c)
                if ((mask & ~(1u << c)) == 0)
                    for (const auto& value : preset->listForColumn (columns[c]->name))
                        columns[c]->availableValues.addIfNotAlreadyThere (value);
        }
    }
    sendChangeMessage();
}

void PresetsList::sortBy (int sortKey, bool forwards)
{
    const juce::ScopedLock sl (listLock);
    if (finishedList == nullptr || sortKey == 0)
        return;

    auto& visible = finishedList->visiblePresets;
    const auto before = visible;
    PresetComparator comparator;
    comparator.sortKey = sortKey;
    comparator.direction = forwards ? 1 : -1;
    std::stable_sort (visible.begin(), visible.end(), [&comparator] (const OnePreset* a, const OnePreset* b) {
        return comparator.compareElements (a, b) < 0;
    });

    if (visible != before)
        listeners.call ([this] (Listener& l) { l.presetsListSorted (this); });
}

void PresetsList::addListener (Listener* l)
{
    const juce::ScopedLock sl (listLock);
    listeners.add (l);
}

void PresetsList::removeListener (Listener* l)
{
    const juce::ScopedLock sl (listLock);
    listeners.remove (l);
}
