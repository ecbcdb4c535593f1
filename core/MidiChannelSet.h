#pragma once

#include <cstdint>

/** A set of MIDI channels 1-16 in one word, for the audio thread (pedals down, channels an
    event touched): a channel outside 1-16 is never in it, and setting one changes nothing. */
class MidiChannelSet
{
public:
    static constexpr int numChannels = 16;

    bool contains (int channel) const noexcept
    {
        return isChannel (channel) && (bits & bitOf (channel)) != 0;
    }

    void set (int channel, bool in) noexcept
    {
        if (isChannel (channel))
            bits = in ? (bits | bitOf (channel)) : (bits & ~bitOf (channel));
    }

    void clear() noexcept { bits = 0; }

private:
    static constexpr bool isChannel (int channel) noexcept { return channel >= 1 && channel <= numChannels; }
    static constexpr std::uint32_t bitOf (int channel) noexcept { return 1u << (channel - 1); }

    std::uint32_t bits = 0;
};
