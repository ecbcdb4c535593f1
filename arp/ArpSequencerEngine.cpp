// ArpSequencer's audio-thread engine: the block stage, the key handling and the step notes.
#include "arp/ArpSequencer.h"

#include <cmath>

namespace
{
constexpr int outputChannel = 1;
constexpr int sustainController = 64;
constexpr int allNotesOffController = 123;
constexpr int numMidiChannels = 16;
// Order indices as the note-order names list them.
constexpr int highLow = 1;
constexpr int noteWrap = 2;
constexpr int octaveWrap = 3;
// Quarter notes: far below a sample at any tempo, far above the rounding of a song position.
constexpr double startLineTolerance = 1.0e-9;
// Quarter notes before the song's start that a count-in or pre-roll may reach: sixteen bars of 4/4.
constexpr double longestCountIn = 64.0;

juce::MidiMessage noteOffMessage (int note)
{
    return juce::MidiMessage (0x80 | (outputChannel - 1), note & 0x7f, 0);
}

/** The remainder of a whole number of steps divided by length, always 0 .. length - 1. */
int wrapStep (double steps, int length)
{
    const auto r = std::fmod (steps, (double) length);
    return juce::jlimit (0, length - 1, (int) (r < 0.0 ? r + length : r));
}

/** A position in quarter notes as a count of steps of S sixteenths, with swing s: every second
    step is delayed by 2 (s - 0.5) of a step. The result counts in units of four steps. */
double swung (double quarterNotes, double stepScale, double s)
{
    auto q = quarterNotes / stepScale;
    const auto f = q - std::floor (q);
    if ((f >= 0.25 && f < s / 2.0) || (f >= 0.75 && f < s / 2.0 + 0.5))
        q -= (s - 0.5) / 2.0;
    return q;
}
} // namespace

void ArpSequencer::processBlock (juce::MidiBuffer& midi, int numSamples, juce::AudioPlayHead* playHead)
{
    // Nothing can be timed before a rate is known.
    if (sampleRate <= 0.0)
        return;

    if (!enabled.load (std::memory_order_relaxed))
    {
        int expected = 1;
        if (resetPending.compare_exchange_strong (expected, 0))
        {
            // What it sent before this block ends before anything of the block: a key struck at
            // the first sample on a note it sounded is the player's own, and sounds on.
            passThrough.clear();
            passThrough.addEvents (midi, 0, -1, 0);
            midi.clear();
            endSoundingNotes (midi, 0);
            midi.addEvents (passThrough, 0, -1, 0);
            handPedalsToSynth (midi);
        }
        followPedalWhileOff (midi);
        heldNotes.clear();
        pressedNotes.clear();
        sustainedNotes.clear(); // what the pedal held is gone with the held keys
        heldNoteCount.store (0, std::memory_order_relaxed);
        return; // the queued note-offs and the sample counter wait until it is on again
    }

    const bool hold = holdParameter->isOn();
    if (holdWasOn && !hold)
    {
        heldNotes.clear();
        pressedNotes.clear();
        sendChangeMessage();
    }
    holdWasOn = hold;

    splitInput (midi);
    midi.clear();

    int expected = 1;
    if (resetPending.compare_exchange_strong (expected, 0))
    {
        for (int channel = numMidiChannels; channel >= 1; --channel)
            midi.addEvent (juce::MidiMessage::allNotesOff (channel), 0);
        // The pedal is the arpeggiator's while it is on: a pedal left down in the synthesiser
        // would hold every step note.
        for (int channel = 1; channel <= numMidiChannels; ++channel)
            if (sustainChannels.contains (channel))
                midi.addEvent (juce::MidiMessage::controllerEvent (channel, sustainController, 0), 0);
    }

    const auto values = readBlockValues (playHead);

    if (numSamples < 1)
    {
        // No sample to place a note on, but the keys of the block still count.
        for (const auto metadata : arpInput)
            handleInputEvent (metadata.getMessage(), values);
        for (const auto metadata : passThrough)
            midi.addEvent (metadata.data, metadata.numBytes, 0);
    }
    else
    {
        if ((running && (transportRunning || keyStarted)) || !arpInput.isEmpty())
            runSamples (midi, numSamples, values);
        else if (!releasing && numPendingNoteOffs > 0)
            endSoundingNotes (midi, 0);

        writeDueNoteOffs (midi, numSamples);
        for (const auto metadata : passThrough)
            if (metadata.samplePosition < numSamples)
                midi.addEvent (metadata.data, metadata.numBytes, juce::jmax (0, metadata.samplePosition));
    }

    if (releasing && numPendingNoteOffs == 0)
        releasing = false;
    sampleCounter += juce::jmax (0, numSamples);
    heldNoteCount.store (heldNotes.size(), std::memory_order_relaxed);
}

void ArpSequencer::followPedalWhileOff (const juce::MidiBuffer& midi)
{
    // The pedal passes untouched, but where it stands counts once the arpeggiator is on again:
    // a pedal thought down would park every key released after.
    for (const auto metadata : midi)
    {
        const auto message = metadata.getMessage();
        if (message.isControllerOfType (sustainController))
            sustainChannels.set (message.getChannel(), message.getControllerValue() > 63);
        else if (message.isResetAllControllers())
            sustainChannels.set (message.getChannel(), false);
    }
}

void ArpSequencer::handPedalsToSynth (juce::MidiBuffer& midi)
{
    // Placed at sample 0 after the block's own events there: a pedal the block moves at sample 0
    // already says where it stands now.
    MidiChannelSet movedAtStart;
    for (const auto metadata : midi)
    {
        if (metadata.samplePosition > 0)
            break;
        const auto message = metadata.getMessage();
        if (message.isControllerOfType (sustainController) || message.isResetAllControllers())
            movedAtStart.set (message.getChannel(), true);
    }
    for (int channel = 1; channel <= numMidiChannels; ++channel)
        if (sustainChannels.contains (channel) && !movedAtStart.contains (channel))
            midi.addEvent (juce::MidiMessage::controllerEvent (channel, sustainController, 127), 0);
}

void ArpSequencer::splitInput (const juce::MidiBuffer& midi)
{
    arpInput.clear();
    passThrough.clear();
    for (const auto metadata : midi)
    {
        const auto message = metadata.getMessage();
        const auto pos = metadata.samplePosition;
        if (message.isNoteOnOrOff() || message.isControllerOfType (sustainController))
        {
            arpInput.addEvent (message, pos);
        }
        else if (message.isResetAllControllers())
        {
            // Lifts the pedal here, and passes on for the wheels and pressures of the voices.
            arpInput.addEvent (message, pos);
            passThrough.addEvent (message, pos);
        }
        else if (message.isControllerOfType (allNotesOffController))
        {
            forgetKeysOf (message.getChannel(), pos);
        }
        else
        {
            passThrough.addEvent (message, pos);
        }
    }
}

ArpSequencer::BlockValues ArpSequencer::readBlockValues (juce::AudioPlayHead* playHead)
{
    BlockValues v;
    v.gate = gateLengthParameter->getPlainValue();
    v.order = noteOrderParameter->getIntValue();
    v.length = juce::jlimit (1, numSteps, sequenceLengthParameter->getIntValue());
    v.hostSync = hostSyncParameter->isOn();
    v.retrigger = retriggerParameter->isOn();
    v.hold = holdParameter->isOn();

    // The record bounds what the host sends: a usable tempo, a finite position within reach.
    positionInfo.updateFrom (playHead);
    v.bpm = positionInfo.bpm;
    hostPpq = positionInfo.ppqPosition;
    transportRunning = positionInfo.isPlaying;
    if (!std::isfinite (position) || !std::isfinite (previousPosition))
        position = previousPosition = 0.0;

    bool playing = positionInfo.isPlaying;
    if (v.hostSync)
    {
        keyStarted = false;
        if (playing && !v.retrigger)
        {
            // A clock that stands where the host starts (a new instance at the song start) takes
            // the start as arriving there, so that a step line at that point plays at once.
            if (!wasPlaying && previousPosition == hostPpq)
                previousPosition = hostPpq - startLineTolerance;
            position = hostPpq;
        }
        if (!playing)
        {
            transportRunning = !heldNotes.isEmpty();
            // The clock runs on from where the host stopped. Stopped in a count-in, it waits for
            // the song's start as the host would have; left further back than any count-in, it
            // would wait for hours: it starts at the song's start at once instead.
            if (position < -longestCountIn)
            {
                previousPosition = -startLineTolerance;
                position = 0.0;
            }
        }
    }
    else
    {
        v.bpm = bpmParameter->getPlainValue();
    }

    if (wasPlaying && !playing)
        keyStarted = false;
    if (!wasPlaying && playing && v.retrigger)
    {
        // Wait for the host's next sixteenth line: no step fires while the position is below 0.
        auto p = std::fmod (hostPpq, 0.25) - 0.25;
        if (p <= -0.25)
            p += 0.25;
        position = p;
    }
    wasPlaying = playing;

    const int beat = juce::jlimit (0, beatValues.size() - 1, beatValueParameter->getIntValue());
    v.stepScale = (double) (float) (beatValues.getUnchecked (beat) * 16.0);
    v.swing = (double) (swingParameter->getPlainValue() / 100.0f);
    return v;
}

double ArpSequencer::swingSignal (int sample, const BlockValues& values) const
{
    if (!swingParameter->isModulated())
        return values.swing;
    const auto low = (double) swingParameter->minValue / 100.0,
               high = (double) swingParameter->maxValue / 100.0;
    return juce::jlimit (low, high, values.swing + (double) swingParameter->modulationAt (sample));
}

void ArpSequencer::runSamples (juce::MidiBuffer& midi, int numSamples, const BlockValues& values)
{
    const auto increment = (values.bpm / 60.0) / sampleRate; // quarter notes per sample
    auto event = arpInput.cbegin();

    for (int i = 0; i < numSamples; ++i)
    {
        for (; event != arpInput.cend() && (*event).samplePosition <= i; ++event)
            handleInputEvent ((*event).getMessage(), values);

        const auto s = swingSignal (i, values);
        bool boundary = false;
        double qNow = 0.0;
        if (running)
        {
            qNow = swung (position, values.stepScale, s);
            const auto qPrevious = swung (previousPosition, values.stepScale, s);
            boundary = position >= 0.0 && std::floor (4.0 * qNow) != std::floor (4.0 * qPrevious);
        }

        bool fire = boundary;
        double q = qNow;
        if (startPending)
        {
            startPending = false;
            if (values.retrigger)
            {
                fire = true;
                q = 0.0;
            }
            else if (!values.hostSync)
            {
                // The step in which the clock stands plays at once.
                fire = true;
                q = std::floor (4.0 * swung (previousPosition, values.stepScale, values.swing)) / 4.0;
                position = previousPosition;
            }
        }

        if (fire)
            fireStep (midi, i, q, values);

        previousPosition = position;
        position += increment;
    }
}

void ArpSequencer::fireStep (juce::MidiBuffer& midi, int sample, double stepPosition,
                             const BlockValues& values)
{
    const int step = wrapStep (std::floor (4.0 * stepPosition), values.length);
    currentStep.store (step, std::memory_order_relaxed);
    sendChangeMessage();

    for (auto& source : modulationSources)
        source->smoothedValue.setTargetValue (
            step < source->stepValues.size() ? source->stepValues.getUnchecked (step) : 0.0f);

    if (step == 0 && !releasing)
        endSoundingNotes (midi, sample);

    // The rows in play and the row number each passes on (see playStepNote).
    const int held = juce::jmin (heldNotes.size(), numRows);
    int firstRow = 0, lastRow = numRows - 1, rowOffset = 0;
    if (values.order == highLow)
    {
        firstRow = numRows - held;
        rowOffset = firstRow;
    }
    else if (values.order != noteWrap && values.order != octaveWrap)
    {
        lastRow = held - 1;
    }

    const float velocity = step < stepVelocities.size() ? stepVelocities.getUnchecked (step) : 0.0f;
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = 0; column < numOctaves; ++column)
        {
            const int length = noteStore.cell (step, column, row);
            if (length == 0)
                continue;
            float g = values.gate;
            if (gateLengthParameter->isModulated())
                g = juce::jlimit (0.0f, 1.0f, g + gateLengthParameter->modulationAt (sample));
            // length steps of S sixteenths, a quarter of a beat each, for the gated fraction
            const auto seconds = (double) g * 0.25 * length * values.stepScale * 60.0 / values.bpm;
            playStepNote (midi, sample, row - rowOffset, column, juce::jmax (seconds, minimumNoteSeconds),
                          velocity, values.order);
        }
}

void ArpSequencer::handleInputEvent (const juce::MidiMessage& message, const BlockValues& values)
{
    const int channel = message.getChannel();
    if (message.isControllerOfType (sustainController) || message.isResetAllControllers())
    {
        const bool down = message.isControllerOfType (sustainController) && message.getControllerValue() > 63;
        sustainChannels.set (channel, down);
        if (!down)
        {
            // The keys this channel's pedal held, in the order they were released; with the
            // pedal up, their release adds nothing to the list.
            for (int i = 0; i < sustainedNotes.size();)
            {
                const int key = sustainedNotes[i];
                if (channelOfKey (key) != channel)
                {
                    ++i;
                    continue;
                }
                sustainedNotes.removeFirst (key);
                releaseNote (channel, noteOfKey (key), values);
            }
        }
    }
    else if (message.isNoteOn())
    {
        pressNote (channel, message.getNoteNumber(), values);
    }
    else if (message.isNoteOff())
    {
        releaseNote (channel, message.getNoteNumber(), values);
    }
}

void ArpSequencer::pressNote (int channel, int noteNumber, const BlockValues& values)
{
    const int key = keyOf (channel, noteNumber);
    if (sustainChannels.contains (channel) && sustainedNotes.contains (key))
    {
        // Held as it was, and by its key again: the pedal's release leaves it held.
        sustainedNotes.removeFirst (key);
        return;
    }

    if (values.hold && pressedNotes.isEmpty())
    {
        // A new chord replaces the held one.
        heldNotes.clear();
        pressedNotes.clear();
    }

    if (heldNotes.isEmpty())
    {
        if (values.retrigger)
            position = 0.0;
        startPending = !values.hold;
        running = true;
        keyStarted = true;
    }
    heldNotes.addSorted (noteNumber);
    // A key is down or up: struck again while down, one note-off still lets it go.
    pressedNotes.addIfNotAlreadyThere (key);
    sustainedNotes.removeFirst (key);
    sendChangeMessage();
}

void ArpSequencer::releaseNote (int channel, int noteNumber, const BlockValues& values)
{
    const int key = keyOf (channel, noteNumber);
    if (sustainChannels.contains (channel))
    {
        // Only a key that is down can be held by the pedal.
        if (pressedNotes.contains (key))
            sustainedNotes.addIfNotAlreadyThere (key);
        return;
    }

    pressedNotes.removeFirst (key);
    if (values.hold)
        return;

    // The arpeggio plays a note while a key of it is down on any channel.
    if (!isPressed (noteNumber))
        heldNotes.removeAll (noteNumber);
    if (heldNotes.isEmpty() && !values.hostSync)
    {
        running = false;
        releasing = true;
    }
    sendChangeMessage();
}

void ArpSequencer::forgetKeysOf (int channel, int samplePosition)
{
    auto isOfChannel = [channel] (int key) { return channelOfKey (key) == channel; };
    pressedNotes.removeIf (isOfChannel);
    sustainedNotes.removeIf (isOfChannel);

    // The arpeggio plays on with the keys still down on other channels.
    heldNotes.clear();
    for (int i = 0; i < pressedNotes.size(); ++i)
        heldNotes.addSorted (noteOfKey (pressedNotes[i]));
    if (!heldNotes.isEmpty())
        return;

    // The sounding notes are released as if their keys went up; they end with their queued
    // note-offs.
    for (int i = 0; i < soundingNotes.size(); ++i)
        arpInput.addEvent (noteOffMessage (soundingNotes[i]), samplePosition);
    soundingNotes.clear();
}

bool ArpSequencer::isPressed (int noteNumber) const noexcept
{
    // A key its pedal holds stays in the list until the pedal goes up.
    for (int i = 0; i < pressedNotes.size(); ++i)
        if (noteOfKey (pressedNotes[i]) == noteNumber)
            return true;
    return false;
}

void ArpSequencer::playStepNote (juce::MidiBuffer& out, int samplePosition, int row, int octaveColumn,
                                 double durationSeconds, float velocity, int order)
{
    const int n = heldNotes.size();
    if (n == 0)
        return;

    const int extra = order == octaveWrap ? row / n : 0;
    const int note = heldNotes[row % n] + (extra + octaveColumn) * 12 - 12;
    if (!juce::isPositiveAndNotGreaterThan (note, 127))
        return;

    // One queued note-off per note: a new one replaces the old, except that one due earlier in
    // this block still ends the previous note on time (the due ones are written after the loop).
    for (int i = numPendingNoteOffs; --i >= 0;)
        if (pendingNoteOffs[(size_t) i].note == note)
        {
            const auto due = pendingNoteOffs[(size_t) i].samplePosition - sampleCounter;
            if (due <= samplePosition)
                out.addEvent (noteOffMessage (note), (int) juce::jmax ((juce::int64) 0, due));
            for (int j = i + 1; j < numPendingNoteOffs; ++j)
                pendingNoteOffs[(size_t) (j - 1)] = pendingNoteOffs[(size_t) j];
            --numPendingNoteOffs;
        }

    if (soundingNotes.contains (note))
        out.addEvent (noteOffMessage (note), samplePosition);

    const auto v = juce::jlimit (0L, 127L, std::lrint (velocity * 127.0f));
    out.addEvent (juce::MidiMessage (0x90 | (outputChannel - 1), note, (int) v), samplePosition);
    soundingNotes.addIfNotAlreadyThere (note);

    // Two samples early, so that the next step's note-on never meets a still sounding note;
    // never due before the note-on's own block has passed its position.
    const auto offset =
        juce::jmax ((juce::int64) 1, (juce::int64) std::floor (sampleRate * durationSeconds) - 2);
    pendingNoteOffs[(size_t) numPendingNoteOffs++] = {note, sampleCounter + samplePosition + offset};
}

void ArpSequencer::endSoundingNotes (juce::MidiBuffer& midi, int samplePosition)
{
    for (int i = 0; i < soundingNotes.size(); ++i)
        midi.addEvent (noteOffMessage (soundingNotes[i]), samplePosition);
    soundingNotes.clear();
}

void ArpSequencer::writeDueNoteOffs (juce::MidiBuffer& midi, int numSamples)
{
    for (int i = numPendingNoteOffs; --i >= 0;)
    {
        const auto& pending = pendingNoteOffs[(size_t) i];
        const auto offset = pending.samplePosition - sampleCounter;
        if (offset >= numSamples)
            continue;
        // An overdue one is written at once rather than left to hang.
        midi.addEvent (noteOffMessage (pending.note), (int) juce::jmax ((juce::int64) 0, offset));
        for (int j = i + 1; j < numPendingNoteOffs; ++j)
            pendingNoteOffs[(size_t) (j - 1)] = pendingNoteOffs[(size_t) j];
        --numPendingNoteOffs;
    }
}
