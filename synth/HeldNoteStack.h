#pragma once

#include <array>

/** The keys the synthesiser holds, newest last: each a note on a MIDI channel, with the velocity
    it was struck with last. A key is down or up: struck again while down, it moves to the newest
    place, so its one note-off lets it go however often it was struck. A fixed store, so the audio
    thread never allocates: when a stream of note-ons without note-offs fills it, the oldest entry
    makes room. Audio thread (note handling) only, apart from the message thread's all-notes-off,
    which runs under the synthesiser lock. */
class HeldNoteStack
{
public:
    static constexpr int capacity = 256;

    struct Entry
    {
        int note = 0;
        float velocity = 0.0f;
        int channel = 1;
    };

    void push (int note, float velocity, int channel) noexcept
    {
        remove (note, channel);
        if (count == capacity)
            removeAt (0);
        entries[(size_t) count++] = {note, velocity, channel};
    }

    /** Removes the entry of this note on this channel; false when that key is not held. */
    bool remove (int note, int channel) noexcept
    {
        const int i = indexOf (note, channel);
        if (i >= 0)
            removeAt (i);
        return i >= 0;
    }

    bool contains (int note, int channel) const noexcept { return indexOf (note, channel) >= 0; }

    /** Forgets the keys of one channel (every channel for 0 or below). */
    void removeChannel (int channel) noexcept
    {
        if (channel <= 0)
        {
            clear();
            return;
        }
        for (int i = count; --i >= 0;)
            if (entries[(size_t) i].channel == channel)
                removeAt (i);
    }

    void clear() noexcept { count = 0; }
    int size() const noexcept { return count; }
    bool isEmpty() const noexcept { return count == 0; }
    /** The newest entry; callers check isEmpty() first. */
    const Entry& newest() const noexcept { return entries[(size_t) (count - 1)]; }
    const Entry& operator[] (int index) const noexcept { return entries[(size_t) index]; }

private:
    /** Where the key's entry is, searched from the newest end; -1 when it is not held. */
    int indexOf (int note, int channel) const noexcept
    {
        for (int i = count; --i >= 0;)
            if (entries[(size_t) i].note == note && entries[(size_t) i].channel == channel)
                return i;
        return -1;
    }

    void removeAt (int index) noexcept
    {
        for (int j = index + 1; j < count; ++j)
            entries[(size_t) (j - 1)] = entries[(size_t) j];
        --count;
    }

    std::array<Entry, capacity> entries{};
    int count = 0;
};
