#pragma once

#include <juce_core/juce_core.h>

#include <array>

/** A list of fixed capacity kept inline, so that the audio thread can rewrite it without
    allocating. Adding beyond the capacity is refused. Used for notes and chords of the
    chord-memory device. */
template <typename Value, int maxSize>
class FixedList
{
public:
    static constexpr int capacity = maxSize;

    int size() const noexcept { return count; }
    bool isEmpty() const noexcept { return count == 0; }
    bool isFull() const noexcept { return count == capacity; }
    const Value& operator[] (int index) const noexcept { return values[(size_t) index]; }
    const Value* begin() const noexcept { return values.data(); }
    const Value* end() const noexcept { return values.data() + count; }
    const Value& getLast() const noexcept { return values[(size_t) count - 1]; }

    bool contains (const Value& v) const noexcept { return indexOf (v) >= 0; }

    int indexOf (const Value& v) const noexcept
    {
        for (int i = 0; i < count; ++i)
            if (values[(size_t) i] == v)
                return i;
        return -1;
    }

    /** False when the list is full. */
    bool add (const Value& v) noexcept
    {
        if (count == capacity)
            return false;
        values[(size_t) count++] = v;
        return true;
    }

    void addIfNotAlreadyThere (const Value& v) noexcept
    {
        if (!contains (v))
            add (v);
    }

    /** Places v at index, moving the later entries up; false when the list is full. */
    bool insert (int index, const Value& v) noexcept
    {
        if (count == capacity)
            return false;
        index = juce::jlimit (0, count, index);
        for (int i = count; i > index; --i)
            values[(size_t) i] = values[(size_t) i - 1];
        values[(size_t) index] = v;
        ++count;
        return true;
    }

    template <typename Predicate>
    void removeIf (Predicate&& shouldRemove) noexcept
    {
        int kept = 0;
        for (int i = 0; i < count; ++i)
            if (!shouldRemove (values[(size_t) i]))
                values[(size_t) kept++] = values[(size_t) i];
        count = kept;
    }

    void removeAllInstancesOf (const Value& v) noexcept
    {
        removeIf ([&v] (const Value& x) { return x == v; });
    }

    void clear() noexcept { count = 0; }

    /** Takes the first entries of source, as many as fit. */
    template <typename Container>
    void setFrom (const Container& source) noexcept
    {
        clear();
        for (const auto& v : source)
            if (!add (v))
                break;
    }

    juce::Array<Value> toArray() const { return juce::Array<Value> (values.data(), count); }

    template <typename Container>
    bool equals (const Container& other) const noexcept
    {
        if ((int) std::size (other) != count)
            return false;
        int i = 0;
        for (const auto& v : other)
            if (!(values[(size_t) i++] == v))
                return false;
        return true;
    }

private:
    std::array<Value, (size_t) maxSize> values{};
    int count = 0;
};
