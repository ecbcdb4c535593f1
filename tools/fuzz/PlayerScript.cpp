#include "PlayerScript.h"

#include <algorithm>
#include <array>
#include <bitset>

namespace
{
// Keys where the factory chord presets map chords, and notes of those chords: keys and chords
// overlap, as they do under a player's hands.
constexpr std::array<int, 17> keyPool{41, 43, 45, 48, 50, 52, 53, 55, 57, 60, 62, 64, 65, 67, 69, 71, 72};
// 0 and 1 sample blocks happen in hosts too; 1024 is more than the processor was prepared for.
constexpr std::array<int, 10> blockLengths{0, 1, 32, 64, 100, 256, 256, 480, 512, 1024};
constexpr int sustainPedal = 64, sostenutoPedal = 66, modWheelController = 1;
constexpr int resetAllControllers = 121, allNotesOffController = 123;
constexpr int numSwitches = 8; // the actions after none
constexpr int shortestSeedScript = 300, longestSeedScript = 800;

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

/** Where the player's keys and pedals stand, per channel: keys go down only when up and up only
    when down, a pedal moves to the other position. */
struct Hands
{
    std::array<std::bitset<128>, PlayerScript::numChannels> keys;
    std::array<bool, PlayerScript::numChannels> sustain{}, sostenuto{};
};

juce::MidiMessage playerEvent (ByteReader& r, Hands& hands)
{
    const int kind = r.next();
    const int channel = 1 + r.next() % PlayerScript::numChannels;
    const auto c = (size_t) channel - 1;

    if (kind < 180)
    {
        const int note = keyPool[(size_t) r.next() % keyPool.size()];
        const auto velocity = (juce::uint8) (1 + r.next() % 127);
        auto& keys = hands.keys[c];
        const bool wasDown = keys.test ((size_t) note);
        keys.set ((size_t) note, !wasDown);
        return wasDown ? juce::MidiMessage::noteOff (channel, note, velocity)
                       : juce::MidiMessage::noteOn (channel, note, velocity);
    }
    if (kind < 200)
    {
        hands.sustain[c] = !hands.sustain[c];
        return juce::MidiMessage::controllerEvent (channel, sustainPedal, hands.sustain[c] ? 127 : 0);
    }
    if (kind < 208)
    {
        hands.sostenuto[c] = !hands.sostenuto[c];
        return juce::MidiMessage::controllerEvent (channel, sostenutoPedal, hands.sostenuto[c] ? 127 : 0);
    }
    if (kind < 220)
    {
        const int high = r.next(), low = r.next();
        return juce::MidiMessage::pitchWheel (channel, ((high << 6) | (low & 63)) & 0x3fff);
    }
    if (kind < 234)
        return juce::MidiMessage::controllerEvent (channel, modWheelController, r.next() % 128);
    if (kind < 240)
        return juce::MidiMessage::channelPressureChange (channel, r.next() % 128);
    if (kind < 244)
    {
        const int note = keyPool[(size_t) r.next() % keyPool.size()];
        return juce::MidiMessage::aftertouchChange (channel, note, r.next() % 128);
    }
    if (kind < 250)
    {
        // The synthesiser takes it as the pedals going up; the player's next press puts them down.
        hands.sustain[c] = hands.sostenuto[c] = false;
        return juce::MidiMessage::controllerEvent (channel, resetAllControllers, 0);
    }
    // The keys stay down: their note-offs still come.
    return juce::MidiMessage::controllerEvent (channel, allNotesOffController, 0);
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

    Hands hands;
    while (!r.isExhausted() && (int) script.blocks.size() < maxBlocks)
    {
        Block block;
        const int shape = r.next();
        block.length = blockLengths[(size_t) shape % blockLengths.size()];
        block.bypassedByHost = shape >= 240;

        if (const int action = r.next(); action < 48)
        {
            block.action = (Action) (1 + action % numSwitches);
            block.value = r.next();
            if (block.action != Action::program && block.action != Action::chords)
                block.value &= 1;
        }

        const int numEvents = r.next() % 6;
        if (numEvents == 0)
            block.repeats = 1 + r.next() % 24;

        // Positions first, in order, so that the hands move in the order the events sound.
        std::vector<int> samples;
        for (int i = 0; i < numEvents; ++i)
            samples.push_back (r.next() * block.length / 256);
        std::sort (samples.begin(), samples.end());
        for (const int sample : samples)
            block.events.push_back ({sample, playerEvent (r, hands)});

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
    if (m.isNoteOff())
        return "off " + juce::String (m.getNoteNumber()) + channel;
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
    return m.getDescription();
}

juce::String PlayerScript::describe (const juce::StringArray& soundNames,
                                     const juce::StringArray& chordNames) const
{
    juce::StringArray lines;
    lines.add ("sound " + nameAt (soundNames, sound) + ", chords " + nameAt (chordNames, chords) +
               ", arpeggiator " + ((stages & 1) != 0 ? "as the sound has it" : "off") + ", chord memory " +
               ((stages & 2) != 0 ? "on" : "off") + ", strum " + ((stages & 4) != 0 ? "on" : "off"));

    int index = 0;
    for (const auto& block : blocks)
    {
        juce::String line = juce::String (++index) + ": " + juce::String (block.length) + " samples";
        if (block.repeats > 1)
            line << " x" << block.repeats;
        if (block.bypassedByHost)
            line << ", the host's bypass";
        if (block.action == Action::program)
            line << ", " << actionName (block.action) << " " << nameAt (soundNames, block.value);
        else if (block.action == Action::chords)
            line << ", " << actionName (block.action) << " " << nameAt (chordNames, block.value);
        else if (block.action != Action::none)
            line << ", " << actionName (block.action) << (block.value != 0 ? " on" : " off");
        for (const auto& e : block.events)
            line << " | " << e.sample << ": " << describe (e.message);
        lines.add (line);
    }
    return lines.joinIntoString ("\n");
}
