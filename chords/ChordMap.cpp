/*
 * Keeps up to 256 input-note-to-chord entries in one array that the constructor allocates,
 * unordered and searched linearly, so storing and removing never allocate. Each entry carries an
 * insertion stamp. sortedOrder sorts entry indices by hash slot and then by newest stamp, and
 * forEach and transposeInputNotes use that order to reproduce a hash map's iteration without
 * keeping one.
 */
#include "chords/ChordMap.h"

#include <algorithm>
#include <cstdlib>

ChordMap::ChordMap() : entries (std::make_unique<std::array<Entry, maxEntries>>())
{
}

int ChordMap::indexOf (int inputNote) const noexcept
{
    for (int i = 0; i < count; ++i)
        if ((*entries)[(size_t) i].inputNote == inputNote)
            return i;
    return -1;
}

const ChordMap::Chord* ChordMap::find (int inputNote) const noexcept
{
    const int i = indexOf (inputNote);
    return i >= 0 ? &(*entries)[(size_t) i].chord : nullptr;
}

ChordMap::Entry* ChordMap::findOrAdd (int inputNote) noexcept
{
    if (const int i = indexOf (inputNote); i >= 0)
        return &(*entries)[(size_t) i];
    // A full map refuses a new key, but an existing key is still found above.
    if (count == maxEntries)
        return nullptr;

    auto& e = (*entries)[(size_t) count++];
    e.inputNote = inputNote;
    // The stamp is set only on insertion, so setting an existing key again keeps its place in
    // iteration.
    e.stamp = nextStamp++;
    // The slot may still hold the notes of a removed or cleared entry.
    e.chord.clear();
    return &e;
}

void ChordMap::remove (int inputNote) noexcept
{
    const int i = indexOf (inputNote);
    if (i < 0)
        return;
    // The order lives in the stamps, so the last entry may fill the gap.
    if (i != count - 1)
        (*entries)[(size_t) i] = (*entries)[(size_t) count - 1];
    --count;
}

void ChordMap::transposeNotes (int semitones, int limit) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        auto& chord = (*entries)[(size_t) i].chord;
        Chord moved;
        for (const int n : chord)
            moved.add (juce::jlimit (-limit, limit, n + semitones));
        chord = moved;
    }
}

bool ChordMap::transposeInputNotes (int semitones, int limit) noexcept
{
    // Every input note is checked before any moves, summed in 64 bits so the addition cannot
    // overflow; one out of range leaves the map untouched.
    for (int i = 0; i < count; ++i)
        if (std::abs ((std::int64_t) (*entries)[(size_t) i].inputNote + semitones) > limit)
            return false;

    // As a rebuilt map would hold them: inserted again in the old iteration order.
    std::array<int, maxEntries> order;
    const int n = sortedOrder (order);
    for (int i = 0; i < n; ++i)
    {
        auto& e = (*entries)[(size_t) order[(size_t) i]];
        e.inputNote += semitones;
        e.stamp = nextStamp++;
    }
    // An empty map also reports false.
    return count > 0;
}

int ChordMap::sortedOrder (std::array<int, maxEntries>& order) const noexcept
{
    for (int i = 0; i < count; ++i)
        order[(size_t) i] = i;
    std::sort (order.begin(), order.begin() + count, [this] (int a, int b) {
        const auto& ea = (*entries)[(size_t) a];
        const auto& eb = (*entries)[(size_t) b];
        const int sa = slotOf (ea.inputNote), sb = slotOf (eb.inputNote);
        // Within one slot, the newer entry comes first: stamp 5 before stamp 3.
        return sa != sb ? sa < sb : ea.stamp > eb.stamp;
    });
    return count;
}

void ChordMap::swapWith (ChordMap& other) noexcept
{
    // Only the pointer to the storage moves, so no entry is copied.
    std::swap (entries, other.entries);
    std::swap (count, other.count);
    std::swap (nextStamp, other.nextStamp);
}
