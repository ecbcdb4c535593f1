#include "core/KeptMidi.h"

#include <algorithm>

namespace
{
// A pedal controller value below 64 means the pedal is up.
constexpr int sustainPedal = 64, sostenutoPedal = 66, pedalDownFrom = 64;
// All-sound-off, reset-all-controllers, and all-notes-off with the mode messages that imply it.
constexpr int allSoundOff = 120, resetAllControllers = 121, allNotesOff = 123, lastModeMessage = 127;
} // namespace

KeptMidi::Rank KeptMidi::rankOf (const juce::uint8* data, int numBytes) noexcept
{
    if (numBytes < 1)
        return Rank::other;
    // Only the status nibble counts, so every channel ranks alike; a missing data byte reads as 0.
    const int type = data[0] & 0xf0;
    const int second = numBytes > 1 ? data[1] : 0, third = numBytes > 2 ? data[2] : 0;

    // A note-on with velocity 0, such as 0x90 60 0, ends a note.
    if (type == 0x80 || (type == 0x90 && third == 0))
        return Rank::ending;
    if (type == 0x90)
        return Rank::noteOn;
    if (type == 0xb0)
    {
        // Controller 64 at value 10 ranks as ending; at value 100 it ranks as other.
        const bool pedalUp = (second == sustainPedal || second == sostenutoPedal) && third < pedalDownFrom;
        const bool endsNotes = second == allSoundOff || second == resetAllControllers ||
                               (second >= allNotesOff && second <= lastModeMessage);
        if (pedalUp || endsNotes)
            return Rank::ending;
    }
    return Rank::other;
}

void KeptMidi::keep (const juce::MidiBuffer& block) noexcept
{
    for (const auto metadata : block)
        keep (metadata.data, metadata.numBytes);
}

void KeptMidi::keep (const juce::uint8* data, int numBytes) noexcept
{
    // Only one to three byte messages are kept, and a short system exclusive start byte is refused
    // as well.
    if (numBytes < 1 || numBytes > 3 || data[0] == 0xf0)
        return;

    const auto rank = rankOf (data, numBytes);
    // When the store is full and nothing of lower rank can go, the newcomer is dropped.
    if (size == capacity && !makeRoomFor (rank))
        return;

    auto& e = events[(size_t) size++];
    // Bytes past numBytes may be left from an earlier event; only numBytes of them are ever read
    // back.
    std::copy (data, data + numBytes, e.bytes.begin());
    e.numBytes = (std::uint8_t) numBytes;
    e.rank = rank;
}

bool KeptMidi::makeRoomFor (Rank rank) noexcept
{
    // The oldest of the lowest rank below the newcomer's goes; the rest keep their order.
    for (auto lower = Rank::other; lower < rank; lower = (Rank) ((int) lower + 1))
    {
        const auto end = events.begin() + size;
        const auto found =
            std::find_if (events.begin(), end, [lower] (const Event& e) { return e.rank == lower; });
        if (found != end)
        {
            // Shifts the later events down one place so the order of the rest is kept.
            std::move (found + 1, end, found);
            --size;
            return true;
        }
    }
    return false;
}

void KeptMidi::prependTo (const juce::MidiBuffer& block, juce::MidiBuffer& out) noexcept
{
    // An event added at a time the buffer already holds goes after what is there.
    out.clear();
    for (int i = 0; i < size; ++i)
        out.addEvent (events[(size_t) i].bytes.data(), events[(size_t) i].numBytes, 0);
    // The block's own events follow at their own times, since nothing is added to their times.
    out.addEvents (block, 0, -1, 0);
    // Everything kept has been handed out, so the store starts empty for the next load.
    size = 0;
}
