#pragma once

#include <array>

/** The keys the synthesiser holds, newest last, each with the velocity it was struck with. A
    fixed store, so the audio thread never allocates: when a stream of note-ons without note-offs
    fills it, the oldest entry makes room. Audio thread (note handling) only, apart from the
    message thread's all-notes-off, which runs under the synthesiser lock. */
class HeldNoteStack
{
public:
    static constexpr int capacity = 256;

    struct Entry
    {
        int note = 0;
        float velocity = 0.0f;
    };

    void push (int note, float velocity) noexcept
    {
        if (count == capacity)
        {
            for (int i = 1; i < count; ++i)
                entries[(size_t) (i - 1)] = entries[(size_t) i];
            --count;
        }
        entries[(size_t) count++] = {note, velocity};
    }

    /** Removes the newest entry of this note; false when the note is not held. */
    bool removeNewest (int note) noexcept
    {
        for (int i = count; --i >= 0;)
            if (entries[(size_t) i].note == note)
            {
                for (int j = i + 1; j < count; ++j)
                    entries[(size_t) (j - 1)] = entries[(size_t) j];
                --count;
                return true;
            }
        return false;
    }

    void clear() noexcept { count = 0; }
    int size() const noexcept { return count; }
    bool isEmpty() const noexcept { return count == 0; }
    /** The newest entry; callers check isEmpty() first. */
    const Entry& newest() const noexcept { return entries[(size_t) (count - 1)]; }
    const Entry& operator[] (int index) const noexcept { return entries[(size_t) index]; }

private:
    std::array<Entry, capacity> entries{};
    int count = 0;
};
