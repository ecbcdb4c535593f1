#pragma once

#include "chords/CMDProcessor.h"
#include "support/TempDataRoots.h"
#include "support/TestProcessor.h"

#include <string>
#include <vector>

namespace cmdtest
{
/** One MIDI event as text: "on 1 62 100 @5", "off 16 60 0 @0", "cc 15 123 0 @0". */
inline std::string describe (const juce::MidiMessage& m, int t)
{
    juce::String s;
    if (m.isNoteOn())
        s << "on " << m.getChannel() << " " << m.getNoteNumber() << " " << (int) m.getVelocity();
    else if (m.isNoteOff (true))
        s << "off " << m.getChannel() << " " << m.getNoteNumber() << " " << (int) m.getVelocity();
    else if (m.isController())
        s << "cc " << m.getChannel() << " " << m.getControllerNumber() << " " << m.getControllerValue();
    else
        s << m.getDescription();
    s << " @" << t;
    return s.toStdString();
}

inline std::vector<std::string> describe (const juce::MidiBuffer& buffer)
{
    std::vector<std::string> events;
    for (const auto metadata : buffer)
        events.push_back (describe (metadata.getMessage(), metadata.samplePosition));
    return events;
}

inline juce::MidiMessage noteOn (int note, int velocity = 100, int channel = 1)
{
    return juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity);
}

inline juce::MidiMessage noteOff (int note, int velocity = 0, int channel = 1)
{
    return juce::MidiMessage::noteOff (channel, note, (juce::uint8) velocity);
}

/** A device on a small host processor that owns its five parameters, switched on, prepared at
    48 kHz. The device goes before the host and its parameters. */
struct Device
{
    Device()
    {
        cmd.createParameters (host);
        cmd.on = true;
        cmd.prepareToPlay (48000.0);
    }

    /** One block: the events (message, position) in, the device's output back. */
    juce::MidiBuffer run (std::initializer_list<std::pair<juce::MidiMessage, int>> events = {}, int n = 512)
    {
        juce::MidiBuffer midi;
        for (const auto& [m, t] : events)
            midi.addEvent (m, t);
        cmd.processNextMidiBuffer (midi, n);
        return midi;
    }

    std::vector<std::string> play (std::initializer_list<std::pair<juce::MidiMessage, int>> events = {},
                                   int n = 512)
    {
        return describe (run (events, n));
    }

    /** Sets a switch parameter and lets one block take the all-notes-off it arms. */
    void setSwitch (PluginParameter* p, bool on)
    {
        p->setValueNotifyingHost (on ? 1.0f : 0.0f);
        run();
    }

    void setMultiMode (bool multi) { setSwitch (cmd.multiModeParam, multi); }

    TempDataRoots roots;
    TestProcessor host;
    juce::MidiKeyboardState keyboard;
    CMDProcessor cmd{keyboard};
};

/** The sixteen all-notes-off controllers of a device reset, channel 16 down to 1. */
inline std::vector<std::string> allNotesOffBurst()
{
    std::vector<std::string> burst;
    for (int channel = 16; channel >= 1; --channel)
        burst.push_back ("cc " + std::to_string (channel) + " 123 0 @0");
    return burst;
}
} // namespace cmdtest
