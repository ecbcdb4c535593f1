#pragma once

#include "chords/FixedList.h"

#include <cstdint>
#include <memory>

/** The multi-mode chords of the chord-memory device: input note to chord (absolute notes, in the
    order stored). Its storage is allocated once, so the learn path can store a chord on the audio
    thread. Iterated as a hash map of 101 slots keyed by the note would be: slots in ascending
    order (the key as an unsigned value modulo 101), and within a slot the latest entry first; a
    key that is set again keeps its place. Saved states list their entries in this order.
    Guarded by the device's lock. */
class ChordMap
{
public:
    /** The most notes one chord keeps: one of every MIDI note. */
    static constexpr int maxNotes = 128;
    /** Every input note, and as many again for entries that transposition or a file moved out of
        the MIDI range. */
    static constexpr int maxEntries = 256;
    static constexpr int numSlots = 101;

    using Chord = FixedList<int, maxNotes>;

    ChordMap();

    int size() const noexcept { return count; }
    bool isFull() const noexcept { return count == maxEntries; }

    /** The chord of inputNote, or null when it has no entry (an entry may hold no notes). */
    const Chord* find (int inputNote) const noexcept;

    /** Makes notes (as many as fit) the chord of inputNote; false when the map is full. */
    template <typename Container>
    bool set (int inputNote, const Container& notes) noexcept
    {
        auto* entry = findOrAdd (inputNote);
        if (entry == nullptr)
            return false;
        entry->chord.setFrom (notes);
        return true;
    }

    void remove (int inputNote) noexcept;
    void clear() noexcept { count = 0; }

    /** Adds semitones to every note of every chord, keeping each within -limit..limit. */
    void transposeNotes (int semitones, int limit) noexcept;
    /** Moves every entry from input note k to k + semitones, keeping the iteration order; does
        nothing (false) when an input note would leave -limit..limit. */
    bool transposeInputNotes (int semitones, int limit) noexcept;

    /** Calls f (inputNote, chord) for every entry, in iteration order. */
    template <typename Fn>
    void forEach (Fn&& f) const
    {
        std::array<int, maxEntries> order;
        const int n = sortedOrder (order);
        for (int i = 0; i < n; ++i)
        {
            const auto& e = (*entries)[(size_t) order[(size_t) i]];
            f (e.inputNote, e.chord);
        }
    }

    /** Exchanges the contents of two maps without allocating. */
    void swapWith (ChordMap& other) noexcept;

private:
    struct Entry
    {
        int inputNote = 0;
        std::uint64_t stamp = 0; // later insertions have larger stamps
        Chord chord;
    };

    Entry* findOrAdd (int inputNote) noexcept;
    int indexOf (int inputNote) const noexcept;
    int sortedOrder (std::array<int, maxEntries>& order) const noexcept;
    static int slotOf (int inputNote) noexcept
    {
        return (int) ((std::uint32_t) inputNote % (std::uint32_t) numSlots);
    }

    std::unique_ptr<std::array<Entry, maxEntries>> entries;
    int count = 0;
    std::uint64_t nextStamp = 0;

    JUCE_DECLARE_NON_COPYABLE (ChordMap)
};
