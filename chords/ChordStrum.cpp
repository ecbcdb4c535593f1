#include "chords/ChordStrum.h"

#include <cmath>

namespace
{
constexpr int modWheelController = 1;
constexpr int allNotesOffController = 123;
/** Velocity of a strummed note when its own velocity and the wheel's speed count for nothing. */
constexpr float baseVelocity = 0.8f;
/** Wheel travel per second that counts as full speed is 1 / this. */
constexpr float speedScale = 0.01f;
/** The wheel queue holds parameter values (/ 127); controllers arrive as value / 128. */
constexpr float queuedToControllerScale = 127.0f / 128.0f;
constexpr float maxWheel = 127.0f / 128.0f;
/** Room for a whole block of the host's with the strum's notes added (the processor gives the
    host's buffer 32 KB). */
constexpr int scratchEventBytes = 65536;
} // namespace

ChordStrum::ChordStrum()
{
    output.ensureSize (scratchEventBytes);
    keyboardState.addListener (this);
}

ChordStrum::~ChordStrum()
{
    keyboardState.removeListener (this);
}

bool ChordStrum::queueWheel (float position) noexcept
{
    if (!std::isfinite (position))
        return false;
    const auto scope = wheelFifo.write (1);
    if (scope.blockSize1 + scope.blockSize2 == 0)
        return false; // full: dropped rather than waiting
    wheelValues[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)] =
        juce::jlimit (0.0f, 1.0f, position);
    return true;
}

void ChordStrum::prependAllNotesOff (juce::MidiBuffer& midi, juce::MidiBuffer& scratch)
{
    scratch.clear();
    for (int channel = numMidiChannels; channel >= 1; --channel)
        scratch.addEvent (juce::MidiMessage::controllerEvent (channel, allNotesOffController, 0), 0);
    scratch.addEvents (midi, 0, -1, 0);
    midi.clear();
    midi.addEvents (scratch, 0, -1, 0);
}

void ChordStrum::readSettings (const Settings& settings) noexcept
{
    inputVelocityAmount = juce::jlimit (0.0f, 1.0f, settings.inputVelocityAmount);
    modVelocityAmount = juce::jlimit (0.0f, 1.0f, settings.modVelocityAmount);

    const int newDirection = juce::jlimit ((int) upDown, (int) downDown, settings.direction);
    if (newDirection != direction)
    {
        direction = newDirection;
        stepCounter = 0;
    }
    if (settings.on != strumOn)
    {
        strumOn = settings.on;
        resetPending.store (1, std::memory_order_release);
    }
}

void ChordStrum::resetIfPending (juce::MidiBuffer& midi) noexcept
{
    if (resetPending.exchange (0) == 0)
        return;
    prependAllNotesOff (midi, output);
    for (auto& counts : strummedCounts)
        counts.fill (0);
    blockStart = 0;
}

void ChordStrum::process (juce::MidiBuffer& midi, int numSamples, const Settings& settings) noexcept
{
    readSettings (settings);
    resetIfPending (midi);
    if (!strumOn)
        return;

    // The held notes are those of the whole block before any wheel event plays one.
    keyboardState.processNextMidiBuffer (midi, 0, numSamples, false);
    output.clear();

    for (auto n = wheelFifo.getNumReady(); n > 0; n = wheelFifo.getNumReady())
    {
        const auto scope = wheelFifo.read (1);
        const auto index = scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2;
        processWheel (output, 1, 0, wheelValues[(size_t) index] * queuedToControllerScale);
    }

    for (const auto metadata : midi)
    {
        const auto message = metadata.getMessage();
        const int t = metadata.samplePosition;
        if (message.isControllerOfType (modWheelController))
        {
            processWheel (output, message.getChannel(), t, (float) message.getControllerValue() / 128.0f);
            output.addEvent (message, t);
        }
        else if (message.isNoteOff (true))
        {
            // The wheel plays a held note whichever key holds it: its strums end with the last
            // of those keys.
            const auto note = message.getNoteNumber();
            if (!isNoteHeld (note))
                endStrums (output, note, (juce::uint8) message.getVelocity(), t);
        }
        else if (!message.isNoteOn())
        {
            output.addEvent (message, t);
        }
    }

    midi.clear();
    midi.addEvents (output, 0, -1, 0);
    blockStart += numSamples;
}

bool ChordStrum::isNoteHeld (int note) const noexcept
{
    for (const auto& h : heldNotes)
        if (h.note == note)
            return true;
    return false;
}

void ChordStrum::endStrums (juce::MidiBuffer& out, int note, juce::uint8 velocity, int t) noexcept
{
    // Only what the wheel played is ended, as often as it was played, on the channel it was
    // played on.
    for (int channel = 1; channel <= numMidiChannels; ++channel)
        for (auto& count = strummedCounts[(size_t) channel - 1][(size_t) note]; count > 0; --count)
            out.addEvent (juce::MidiMessage::noteOff (channel, note, velocity), t);
}

void ChordStrum::processWheel (juce::MidiBuffer& out, int midiChannel, int samplePosition,
                               float wheel) noexcept
{
    if (!std::isfinite (wheel))
        return;
    wheel = juce::jlimit (0.0f, maxWheel, wheel);

    const int held = heldNotes.size();
    const int zones = held + 1;
    const int newZone = (int) std::floor ((float) zones * wheel);
    const int oldZone = (int) std::floor ((float) zones * lastWheel);
    eventTime = blockStart + samplePosition;

    float speed = 0.0f;
    if (wheel != lastWheel)
    {
        const auto seconds =
            sampleRate > 0.0 ? (float) ((double) (eventTime - lastWheelEventTime) / sampleRate) : 0.0f;
        // A jump with no time between two events counts as the fastest move.
        speed =
            seconds != 0.0f ? juce::jmin (std::abs ((wheel - lastWheel) * speedScale / seconds), 1.0f) : 1.0f;
        lastWheelEventTime = eventTime;
    }

    if (newZone == oldZone)
    {
        lastWheel = wheel;
        return;
    }

    const auto& chosen = heldNotes[pickIndex (held, oldZone, newZone)];
    const auto a = inputVelocityAmount;
    const auto v =
        juce::jmin ((1.0f - a) * baseVelocity + a * chosen.velocity + modVelocityAmount * speed, 1.0f);
    // A note-on of velocity 0 would be a note-off.
    const auto velocity = juce::jlimit (1, 127, (int) std::nearbyint (v * 127.0f));

    const int channel = juce::jlimit (1, numMidiChannels, midiChannel);
    auto& count = strummedCounts[(size_t) channel - 1][(size_t) chosen.note];
    if (count < maxStrumsPerNote)
        ++count;
    else
        out.addEvent (juce::MidiMessage::noteOff (channel, chosen.note, (juce::uint8) 0), samplePosition);
    out.addEvent (juce::MidiMessage::noteOn (channel, chosen.note, (juce::uint8) velocity), samplePosition);
    lastWheel = wheel;
}

int ChordStrum::pickIndex (int held, int oldZone, int newZone) noexcept
{
    const int lower = juce::jmin (oldZone, newZone);
    const bool backToLowest = newZone == 0 && oldZone == 1;
    switch (direction)
    {
        case upDown:
            return held - 1 - lower;
        case downUp:
            return lower;
        case upUp:
        {
            const int index = stepCounter % held;
            stepCounter = backToLowest ? 0 : (stepCounter + 1) % held;
            return index;
        }
        default:
        {
            const int index = stepCounter % held;
            stepCounter = backToLowest ? held - 1 : (stepCounter - 1 + held) % held;
            return index;
        }
    }
}

void ChordStrum::handleNoteOn (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber, float velocity)
{
    // Ascending; a repeat of a held note goes after it.
    int index = 0;
    while (index < heldNotes.size() && heldNotes[index].note <= midiNoteNumber)
        ++index;
    heldNotes.insert (index, {midiNoteNumber, velocity, midiChannel});
}

void ChordStrum::handleNoteOff (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber, float)
{
    heldNotes.removeIf (
        [=] (const HeldNote& h) { return h.note == midiNoteNumber && h.channel == midiChannel; });
}
