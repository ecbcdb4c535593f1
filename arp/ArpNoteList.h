#pragma once

#include <array>

/** A list of note numbers (or keys: a note on one of 16 channels) in fixed storage, so that the
    arpeggiator's audio thread never allocates. A list kept without duplicates never exceeds
    16 x 128 entries; add() ignores a note once the list is full. */
class ArpNoteList
{
public:
    static constexpr int capacity = 16 * 128;

    int size() const noexcept { return count; }
    bool isEmpty() const noexcept { return count == 0; }
    int operator[] (int index) const noexcept { return notes[(size_t) index]; }
    void clear() noexcept { count = 0; }

    bool contains (int note) const noexcept { return indexOf (note) >= 0; }

    int indexOf (int note) const noexcept
    {
        for (int i = 0; i < count; ++i)
            if (notes[(size_t) i] == note)
                return i;
        return -1;
    }

    void add (int note) noexcept
    {
        if (count < capacity)
            notes[(size_t) count++] = note;
    }

    void addIfNotAlreadyThere (int note) noexcept
    {
        if (!contains (note))
            add (note);
    }

    /** Inserts the note in ascending order unless it is there already. */
    void addSorted (int note) noexcept
    {
        if (contains (note) || count == capacity)
            return;
        int i = count++;
        for (; i > 0 && notes[(size_t) (i - 1)] > note; --i)
            notes[(size_t) i] = notes[(size_t) (i - 1)];
        notes[(size_t) i] = note;
    }

    void removeFirst (int note) noexcept
    {
        if (const int i = indexOf (note); i >= 0)
            removeAt (i);
    }

    /** Removes every entry for which shouldRemove (entry) is true, keeping the others' order. */
    template <typename Predicate>
    void removeIf (Predicate&& shouldRemove) noexcept
    {
        int kept = 0;
        for (int i = 0; i < count; ++i)
            if (!shouldRemove (notes[(size_t) i]))
                notes[(size_t) kept++] = notes[(size_t) i];
        count = kept;
    }

    void removeAll (int note) noexcept
    {
        for (int i = count; --i >= 0;)
            if (notes[(size_t) i] == note)
                removeAt (i);
    }

private:
    void removeAt (int index) noexcept
    {
        for (int i = index + 1; i < count; ++i)
            notes[(size_t) (i - 1)] = notes[(size_t) i];
        --count;
    }

    std::array<int, capacity> notes{};
    int count = 0;
};
