/*
 * Holds the process-wide cache of wavetables and samples. A lookup returns a matching cached
 * table, or creates one, starts its loading thread and adds it, all under that cache's lock. A
 * timer removes the tables that only the cache still references.
 */
#include "synth/SharedWavetables.h"

namespace
{
template <typename Table, typename Matches, typename Create>
juce::ReferenceCountedObjectPtr<Table> findOrCreate (
    juce::ReferenceCountedArray<Table, juce::CriticalSection>& cache, Matches&& matches, Create&& create)
{
    const juce::ScopedLock sl (cache.getLock());
    for (auto* table : cache)
        if (matches (*table))
            return table;

    juce::ReferenceCountedObjectPtr<Table> table (create());
    // The lock stays held until the table is added and returned, so the purge never sees it at a
    // count of 1.
    table->startThread();
    cache.add (table);
    return table;
}

template <typename Table>
void removeUnreferenced (juce::ReferenceCountedArray<Table, juce::CriticalSection>& cache)
{
    const juce::ScopedLock sl (cache.getLock());
    // Counting down keeps the indices still to visit valid while entries are removed. A count of 1
    // means only the cache holds the table.
    for (int i = cache.size(); --i >= 0;)
        if (cache.getObjectPointerUnchecked (i)->getReferenceCount() == 1)
            cache.remove (i); // shrinks the storage once it holds more than twice the entries
}
} // namespace

SharedWavetables::SharedWavetables()
{
    startTimer (purgeIntervalMs);
}

SharedWavetables::~SharedWavetables()
{
    stopTimer();
    samples.clear();
    wavetables.clear();
}

RyxWavetable::Ptr SharedWavetables::getWavetable (const juce::String& path, bool is3D)
{
    return findOrCreate (
        wavetables, [&] (const RyxWavetable& t) { return t.getPath() == path; },
        [&] { return new RyxWavetable (path, is3D); });
}

RyxSamplerTable::Ptr SharedWavetables::getSamplerTable (const juce::String& path)
{
    return findOrCreate (
        samples,
        [&] (const RyxSamplerTable& t) {
            const auto loadedPath = t.getLoadedPath();
            return loadedPath.isNotEmpty() && loadedPath == path;
        },
        [&] { return new RyxSamplerTable (path); });
}

void SharedWavetables::timerCallback()
{
    removeUnreferenced (wavetables);
    removeUnreferenced (samples);
}
