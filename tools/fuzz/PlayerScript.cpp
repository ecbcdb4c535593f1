#include "PlayerScript.h"

#include <algorithm>
#include <array>

namespace
{
// Keys where the factory chord presets map chords, and notes of those chords: keys and chords
// overlap, as they do under a player's hands; and the edges of the note range.
constexpr std::array<int, 17> keyPool{41, 43, 45, 48, 50, 52, 53, 55, 57, 60, 62, 64, 65, 67, 69, 71, 72};
constexpr std::array<int, 4> edgeKeys{0, 1, 126, 127};
constexpr std::array<double, 3> sampleRates{44100.0, 48000.0, 96000.0};
constexpr std::array<int, 10> preparedBlocks{32, 64, 128, 256, 441, 512, 1024, 2048, 4096, 8192};
constexpr int sustainPedal = 64, sostenutoPedal = 66, modWheelController = 1, allSoundOff = 120;
constexpr int resetAllControllers = 121, allNotesOffController = 123, firstModeMessage = 124;
constexpr int numSwitches = 11; // the actions after none
/** A DAW's notes of one key that overlap: at most this many note-ons wait for their note-offs. */
constexpr int maxOverlaps = 3;
constexpr int shortestSeedScript = 1500, longestSeedScript = 5000;

class ByteReader
{
public:
    ByteReader (const void* data, size_t size) : bytes (static_cast<const juce::uint8*> (data)), count (size)
    {
    }

    bool isExhausted() const noexcept { return position >= count; }
    int next() noexcept { return position < count ? bytes[position++] : 0; }

private:
    const juce::uint8* bytes;
    size_t count;
    size_t position = 0;
};

/** Where the player's keys and pedals stand, per channel and key: whether the last message left
    the key down, and how many of the DAW's notes of it still wait for their note-off. */
struct Hands
{
    std::array<std::array<bool, 128>, PlayerScript::numChannels> down{};
    std::array<std::array<int, 128>, PlayerScript::numChannels> open{};
    std::array<bool, PlayerScript::numChannels> sustain{}, sostenuto{};
};

int channelOf (int byte)
{
    return 1 + (byte < 200 ? byte % PlayerScript::busyChannels : byte % PlayerScript::numChannels);
}

int noteOf (ByteReader& r)
{
    const int n = r.next();
    if (n < 224)
        return keyPool[(size_t) n % keyPool.size()];
    if (n < 240)
        return edgeKeys[(size_t) n % edgeKeys.size()];
    return r.next() % 128;
}

/** A note-off as a DAW sends it: a note-off with a release velocity, or a note-on of velocity 0. */
juce::MidiMessage releaseOf (ByteReader& r, int channel, int note)
{
    const int v = r.next();
    if (v < 64)
        return juce::MidiMessage::noteOn (channel, note, (juce::uint8) 0);
    return juce::MidiMessage::noteOff (channel, note, (juce::uint8) (v % 128));
}

/** What a DAW sends for one key: a note-on, a note-off, a key struck again while it is down, a
    late note-off of an earlier overlapping note, or a note-on and a note-off at one sample. */
void keyEvent (ByteReader& r, Hands& hands, std::vector<juce::MidiMessage>& out)
{
    const int channel = channelOf (r.next());
    const int note = noteOf (r);
    const int style = r.next();
    auto& down = hands.down[(size_t) channel - 1][(size_t) note];
    auto& open = hands.open[(size_t) channel - 1][(size_t) note];
    const auto strike = [&] {
        return juce::MidiMessage::noteOn (channel, note, (juce::uint8) (1 + r.next() % 127));
    };

    if (!down)
    {
        if (open > 0 && style < 40)
        {
            // The note-off of a note that overlapped one ended before (on, on, off, off).
            out.push_back (releaseOf (r, channel, note));
            --open;
        }
        else if (style < 72)
        {
            // A note of no length.
            out.push_back (strike());
            out.push_back (releaseOf (r, channel, note));
        }
        else
        {
            out.push_back (strike());
            down = true;
            ++open;
        }
        return;
    }

    if (style < 64 && open < maxOverlaps)
    {
        // Struck again while down: an overlapping note of the same key.
        out.push_back (strike());
        ++open;
    }
    else if (style < 96)
    {
        // A new note starting where the last one ends, in either order.
        out.push_back (strike());
        out.push_back (releaseOf (r, channel, note));
        down = false;
    }
    else if (style < 120)
    {
        out.push_back (releaseOf (r, channel, note));
        out.push_back (strike());
    }
    else
    {
        // The key goes up. A note that overlapped it may still send its own note-off later, or
        // never (two senders merged, a message lost).
        out.push_back (releaseOf (r, channel, note));
        down = false;
        --open;
    }
}

void playerEvent (ByteReader& r, Hands& hands, std::vector<juce::MidiMessage>& out)
{
    const int kind = r.next();
    if (kind < 150)
    {
        keyEvent (r, hands, out);
        return;
    }

    const int channel = channelOf (r.next());
    const auto c = (size_t) channel - 1;
    if (kind < 168)
    {
        hands.sustain[c] = !hands.sustain[c];
        out.push_back (
            juce::MidiMessage::controllerEvent (channel, sustainPedal, hands.sustain[c] ? 127 : 0));
    }
    else if (kind < 176)
    {
        hands.sostenuto[c] = !hands.sostenuto[c];
        out.push_back (
            juce::MidiMessage::controllerEvent (channel, sostenutoPedal, hands.sostenuto[c] ? 127 : 0));
    }
    else if (kind < 188)
    {
        const int high = r.next(), low = r.next();
        out.push_back (juce::MidiMessage::pitchWheel (channel, ((high << 6) | (low & 63)) & 0x3fff));
    }
    else if (kind < 200)
    {
        out.push_back (juce::MidiMessage::controllerEvent (channel, modWheelController, r.next() % 128));
    }
    else if (kind < 206)
    {
        out.push_back (juce::MidiMessage::channelPressureChange (channel, r.next() % 128));
    }
    else if (kind < 212)
    {
        out.push_back (juce::MidiMessage::aftertouchChange (channel, noteOf (r), r.next() % 128));
    }
    else if (kind < 218)
    {
        // The synthesiser takes it as the pedals going up; the player's next press puts them down.
        hands.sustain[c] = hands.sostenuto[c] = false;
        out.push_back (juce::MidiMessage::controllerEvent (channel, resetAllControllers, 0));
    }
    else if (kind < 224)
    {
        // The keys stay down: their note-offs still come.
        out.push_back (juce::MidiMessage::controllerEvent (channel, allNotesOffController, 0));
    }
    else if (kind < 230)
    {
        out.push_back (juce::MidiMessage::controllerEvent (channel, allSoundOff, 0));
    }
    else if (kind < 238)
    {
        // Omni off and on, mono and poly: channel mode messages some senders put out at a start.
        out.push_back (juce::MidiMessage::controllerEvent (channel, firstModeMessage + kind % 4, 0));
    }
    else
    {
        out.push_back (juce::MidiMessage::programChange (channel, r.next() % 128));
    }
}

/** A block's length: now and then none (a host flushing parameters), often 1 sample or the whole
    prepared size, else anything between. */
int blockLength (ByteReader& r, int shape, int maxBlock)
{
    if (shape < 8)
        return 0;
    if (shape < 40)
        return 1;
    if (shape < 120)
        return maxBlock;
    const int high = r.next(), low = r.next();
    return 1 + ((high << 8) | low) % maxBlock;
}

const char* actionName (PlayerScript::Action action)
{
    switch (action)
    {
        case PlayerScript::Action::arpeggiator:
            return "arpeggiator";
        case PlayerScript::Action::chordMemory:
            return "chord memory";
        case PlayerScript::Action::strum:
            return "strum";
        case PlayerScript::Action::mono:
            return "mono";
        case PlayerScript::Action::legato:
            return "legato";
        case PlayerScript::Action::bypass:
            return "\"bypass\"";
        case PlayerScript::Action::program:
            return "program change to";
        case PlayerScript::Action::chords:
            return "chord preset";
        case PlayerScript::Action::hostSync:
            return "arpeggiator host sync";
        case PlayerScript::Action::transport:
            return "transport";
        case PlayerScript::Action::locate:
            return "song position to";
        case PlayerScript::Action::none:
            break;
    }
    return "";
}

juce::String nameAt (const juce::StringArray& names, int index)
{
    return names.isEmpty() ? juce::String (index) : "\"" + names[index % names.size()] + "\"";
}
} // namespace

PlayerScript PlayerScript::fromBytes (const void* data, size_t size)
{
    ByteReader r (data, size);
    PlayerScript script;
    script.sound = r.next();
    script.chords = r.next();
    script.stages = r.next();
    script.sampleRate = sampleRates[(size_t) r.next() % sampleRates.size()];
    script.maxBlock = preparedBlocks[(size_t) r.next() % preparedBlocks.size()];
    script.bpm = 60.0 + r.next() % 141;

    Hands hands;
    const auto longest = (juce::int64) (maxSeconds * script.sampleRate);
    juce::int64 length = 0;
    while (!r.isExhausted() && (int) script.blocks.size() < maxBlocks && length < longest)
    {
        Block block;
        const int shape = r.next();
        block.length = blockLength (r, shape, script.maxBlock);
        block.bypassedByHost = shape >= 244;

        if (const int action = r.next(); action < 64)
        {
            block.action = (Action) (1 + action % numSwitches);
            block.value = r.next();
            if (block.action == Action::locate)
                block.value -= 8; // a count-in reaches before the song's start
            else if (block.action != Action::program && block.action != Action::chords)
                block.value &= 1;
        }

        const int numEvents = r.next() % 6;
        if (numEvents == 0)
        {
            // A pause, of at most half a second: the script's time goes to what the hands do.
            const auto longestPause = (int) (0.5 * script.sampleRate);
            block.repeats = juce::jlimit (1, juce::jmax (1, longestPause / juce::jmax (1, block.length)),
                                          1 + r.next() % 24);
        }

        // Positions first, in order, so that the hands move in the order the events sound.
        std::vector<int> samples;
        for (int i = 0; i < numEvents; ++i)
            samples.push_back (block.length > 0 ? r.next() * block.length / 256 : 0);
        std::sort (samples.begin(), samples.end());
        std::vector<juce::MidiMessage> messages;
        for (const int sample : samples)
        {
            messages.clear();
            playerEvent (r, hands, messages);
            for (const auto& m : messages)
                block.events.push_back ({sample, m});
        }

        length += (juce::int64) block.length * block.repeats;
        script.blocks.push_back (std::move (block));
    }
    return script;
}

juce::MemoryBlock PlayerScript::seedBytes (juce::int64 seed)
{
    juce::Random random (seed);
    juce::MemoryBlock bytes (
        (size_t) (shortestSeedScript + random.nextInt (longestSeedScript - shortestSeedScript)));
    for (size_t i = 0; i < bytes.getSize(); ++i)
        bytes[i] = (char) random.nextInt (256);
    return bytes;
}

PlayerScript PlayerScript::fromSeed (juce::int64 seed)
{
    const auto bytes = seedBytes (seed);
    return fromBytes (bytes.getData(), bytes.getSize());
}

juce::String PlayerScript::describe (const juce::MidiMessage& m)
{
    const auto channel = " ch" + juce::String (m.getChannel());
    if (m.isNoteOn())
        return "on " + juce::String (m.getNoteNumber()) + " v" + juce::String (m.getVelocity()) + channel;
    if (m.isNoteOnOrOff())
        return (m.isNoteOff (false) ? "off " : "on v0 ") + juce::String (m.getNoteNumber()) + " v" +
               juce::String (m.getVelocity()) + channel;
    if (m.isController())
        return "cc" + juce::String (m.getControllerNumber()) + "=" + juce::String (m.getControllerValue()) +
               channel;
    if (m.isPitchWheel())
        return "bend " + juce::String (m.getPitchWheelValue()) + channel;
    if (m.isChannelPressure())
        return "pressure " + juce::String (m.getChannelPressureValue()) + channel;
    if (m.isAftertouch())
        return "aftertouch " + juce::String (m.getNoteNumber()) + "=" +
               juce::String (m.getAfterTouchValue()) + channel;
    if (m.isProgramChange())
        return "program " + juce::String (m.getProgramChangeNumber()) + channel;
    return m.getDescription();
}

juce::String PlayerScript::describe (const juce::StringArray& soundNames,
                                     const juce::StringArray& chordNames) const
{
    juce::StringArray lines;
    lines.add ("sound " + nameAt (soundNames, sound) + ", chords " + nameAt (chordNames, chords) +
               ", arpeggiator " + ((stages & 1) != 0 ? "on" : "off") + ", chord memory " +
               ((stages & 2) != 0 ? "on" : "off") + ", strum " + ((stages & 4) != 0 ? "on" : "off") +
               ", host sync " + ((stages & 8) != 0 ? "on" : "off") + ", transport " +
               ((stages & 16) != 0 ? "playing" : "stopped"));
    lines.add (juce::String (sampleRate) + " Hz, blocks of at most " + juce::String (maxBlock) + ", " +
               juce::String (bpm) + " BPM");

    int index = 0;
    for (const auto& block : blocks)
    {
        juce::String line = juce::String (++index) + ": " + juce::String (block.length) + " samples";
        if (block.repeats > 1)
            line << " x" << block.repeats;
        if (block.bypassedByHost)
            line << ", the host's bypass";
        if (block.action == Action::program)
            line << ", " << actionName (block.action) << " " << nameAt (soundNames, block.value)
                 << " loading over " << loadingBlocks (block.value) << " blocks";
        else if (block.action == Action::chords)
            line << ", " << actionName (block.action) << " " << nameAt (chordNames, block.value);
        else if (block.action == Action::locate)
            line << ", " << actionName (block.action) << " " << block.value;
        else if (block.action == Action::transport)
            line << ", " << actionName (block.action) << (block.value != 0 ? " playing" : " stopped");
        else if (block.action != Action::none)
            line << ", " << actionName (block.action) << (block.value != 0 ? " on" : " off");
        for (const auto& e : block.events)
            line << " | " << e.sample << ": " << describe (e.message);
        lines.add (line);
    }
    return lines.joinIntoString ("\n");
}
