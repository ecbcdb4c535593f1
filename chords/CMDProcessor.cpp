#include "chords/CMDProcessor.h"

#include "core/DataFolders.h"

#include <bitset>

namespace
{
constexpr int numMidiChannels = 16;
constexpr int scratchEventBytes = 8192;
/** A whole block of the host's passes through here with the chords' notes added; the processor
    gives the host's buffer 32 KB of room. */
constexpr int outputEventBytes = 65536;

/** The device whose block step runs on this thread, if any: keyboard callbacks made from inside
    it already hold the device lock; any other caller must not wait for it. */
thread_local const CMDProcessor* deviceInBlock = nullptr;

struct BlockScope
{
    explicit BlockScope (const CMDProcessor* device) : previous (deviceInBlock) { deviceInBlock = device; }
    ~BlockScope() { deviceInBlock = previous; }
    const CMDProcessor* previous;
};

bool isMidiNote (int n)
{
    return juce::isPositiveAndBelow (n, 128);
}
} // namespace

CMDProcessor::CMDProcessor (juce::MidiKeyboardState& keyboardToFollow)
    : processorKeyboardState (keyboardToFollow), presetsFolder (getPresetsFolder().getChildFile ("CMD"))
{
    rootKeyboardEvents.ensureSize (scratchEventBytes);
    outputEvents.ensureSize (outputEventBytes);
    allNotesOffPending.store (0);
    processorKeyboardState.addListener (this);
    mappingKeyboardState.addListener (this);
    rootKeyboardState.addListener (this);
}

CMDProcessor::~CMDProcessor()
{
    if (multiModeParam != nullptr)
        multiModeParam->removeListener (this);
    rootKeyboardState.removeListener (this);
    mappingKeyboardState.removeListener (this);
    processorKeyboardState.removeListener (this);
    relay.stop();
}

void CMDProcessor::createParameters (juce::AudioProcessor& processor)
{
    processor.addParameter (strumDirectionParam = new IntParameter ("chord_strum_direction",
                                                                    "Chord Strum Direcetion", {}, 0, 3, 0));
    strumDirectionParam->setValueTexts ({"Up-Down", "Down-Up", "Up-Up", "Down-Down"});
    processor.addParameter (strumInputVelocityParam =
                                new FloatParameter ("chord_strum_input_velocity",
                                                    "Chord Strum Input Velocity", {}, 0.0f, 100.0f, 100.0f));
    processor.addParameter (strumModVelocityParam = new FloatParameter ("chord_strum_mod_velocity",
                                                                        "Chord Strum Mod Wheel Velocity", {},
                                                                        0.0f, 100.0f, 100.0f));
    processor.addParameter (strumOnParam = new BoolParameter ("chord_strum_on", "Chord Strum On", {}, false));
    processor.addParameter (multiModeParam =
                                new BoolParameter ("cmd_multimode_on", "CMD Multimode On", {}, true));
    multiModeParam->addListener (this);
}

void CMDProcessor::followModWheel (const PluginParameter* wheel)
{
    modWheelParam = wheel;
    lastQueuedWheel = wheel != nullptr ? wheel->getValue() : 0.0f;
}

//==================================================================================================
void CMDProcessor::processNextMidiBuffer (juce::MidiBuffer& midi, int numSamples)
{
    const juce::ScopedLock sl (lock);
    const BlockScope inBlock (this);
    blockMulti = isMultiMode();

    // The wheel is read here, so the strum's queue has the audio thread as its only writer.
    if (modWheelParam != nullptr)
        if (const auto wheel = modWheelParam->getValue();
            wheel != lastQueuedWheel && strum.queueWheel (wheel))
            lastQueuedWheel = wheel;

    takeKeyboardEvents();

    if (allNotesOffPending.exchange (0) == 1)
    {
        ChordStrum::prependAllNotesOff (midi, outputEvents);
        heldInputNotes.clear();
        for (auto& channel : sentNoteOns)
            channel.fill (0);
    }

    if (on.load())
    {
        if (learning.load())
        {
            // Played notes sound as themselves and become the chord of the current input note.
            if (currentInputNote != -1)
                mappingKeyboardState.processNextMidiBuffer (midi, 0, numSamples, false);
        }
        else
        {
            transformBlock (midi, numSamples);
        }
    }

    ChordStrum::Settings settings;
    settings.on = strumOnParam != nullptr && strumOnParam->isOn();
    settings.direction = strumDirectionParam != nullptr ? strumDirectionParam->getIntValue() : 0;
    settings.inputVelocityAmount =
        strumInputVelocityParam != nullptr ? strumInputVelocityParam->getValue() : 0.0f;
    settings.modVelocityAmount = strumModVelocityParam != nullptr ? strumModVelocityParam->getValue() : 0.0f;
    strum.process (midi, numSamples, settings);
}

void CMDProcessor::transformBlock (juce::MidiBuffer& midi, int numSamples)
{
    rootKeyboardEvents.clear();
    outputEvents.clear();

    // An empty block leaves the clicks waiting rather than placing them outside it.
    if (numSamples > 0)
    {
        rootKeyboardState.processNextMidiBuffer (rootKeyboardEvents, 0, numSamples, true);
        for (const auto metadata : rootKeyboardEvents)
            if (juce::isPositiveAndBelow (metadata.samplePosition, numSamples))
                midi.addEvent (metadata.getMessage(), metadata.samplePosition);
    }

    addQueuedReleases();

    lastPressedInput = lastReleasedInput = -1;
    for (const auto metadata : midi)
        handleEvent (metadata.getMessage(), metadata.samplePosition);

    midi.clear();
    midi.addEvents (outputEvents, 0, -1, 0);

    if (lastPressedInput >= 0)
        updateChordName (lastPressedInput);
    else if (lastReleasedInput >= 0 && otherHeldNotes.isEmpty())
        updateChordName (clearNameRequest);
}

void CMDProcessor::addQueuedReleases()
{
    // Each note once, whichever keys play it: the burst stays within the block's room.
    std::bitset<128> released;
    auto releaseEverywhere = [&] (int note) {
        if (!isMidiNote (note) || released.test ((size_t) note))
            return;
        released.set ((size_t) note);
        for (int channel = 1; channel <= numMidiChannels; ++channel)
        {
            outputEvents.addEvent (juce::MidiMessage::noteOff (channel, note, (juce::uint8) 0), 0);
            sentNoteOns[(size_t) channel - 1][(size_t) note] = 0;
        }
    };

    for (const int x : pendingMultiReleases)
        releaseEverywhere (x);
    pendingMultiReleases.clear();

    for (const int x : pendingSingleReleases)
        for (const auto& h : heldInputNotes)
            releaseEverywhere (x + h.note - singleRoot);
    pendingSingleReleases.clear();
}

void CMDProcessor::handleEvent (const juce::MidiMessage& message, int t)
{
    const bool press = message.isNoteOn();
    if (!press && !message.isNoteOff (true))
    {
        // What the device sent on the channel ends with it.
        if ((message.isAllNotesOff() || message.isAllSoundOff()) &&
            juce::isPositiveAndNotGreaterThan (message.getChannel(), numMidiChannels))
            sentNoteOns[(size_t) message.getChannel() - 1].fill (0);
        outputEvents.addEvent (message, t);
        return;
    }

    const int k = message.getNoteNumber();
    const int channel = message.getChannel();
    // A key the device did not take when it went down (it was off or learning, or a burst of
    // all-notes-off forgot it) sounds as itself: its release ends its own note, not a chord.
    bool tookThePress = true;
    if (press)
    {
        heldInputNotes.addIfNotAlreadyThere ({channel, k});
        selectInputNote (k);
    }
    else
    {
        tookThePress = heldInputNotes.contains ({channel, k});
        heldInputNotes.removeAllInstancesOf ({channel, k});
    }

    const auto velocity = message.getVelocity();
    if (!hasChord (k) || !tookThePress)
    {
        // A note without a chord passes, unless its release would end a note that a held chord
        // still plays. A key the device did not take sent its note-on before it was on.
        if (press)
        {
            sendNoteOn (channel, k, velocity, t);
            return;
        }
        if (!tookThePress)
            countNoteOn (channel, k);
        endNote (channel, k, velocity, t);
        return;
    }

    if (press)
    {
        lastPressedInput = k;
        forEachChordNote (k, [&] (int n) {
            if (isMidiNote (n))
                sendNoteOn (channel, n, velocity, t);
        });
        return;
    }

    forEachChordNote (k, [&] (int n) {
        if (isMidiNote (n))
            endNote (channel, n, velocity, t);
    });
    lastReleasedInput = k;
    if (!isHeldOnChannel (channel) || !(arpOrMonoActive || isShared (k, channel)))
        outputEvents.addEvent (message, t);
}

void CMDProcessor::sendNoteOn (int channel, int note, juce::uint8 velocity, int t)
{
    outputEvents.addEvent (juce::MidiMessage::noteOn (channel, note, velocity), t);
    countNoteOn (channel, note);
}

void CMDProcessor::countNoteOn (int channel, int note)
{
    auto& sent = sentNoteOns[(size_t) channel - 1][(size_t) note];
    if (sent < 255)
        ++sent;
}

void CMDProcessor::endNote (int channel, int note, juce::uint8 velocity, int t)
{
    // The arpeggiator and mono play hold a note as a key too, which one note-off lets go: a note
    // another key still sounds keeps sounding there as well.
    if (isShared (note, channel))
        return;
    auto& sent = sentNoteOns[(size_t) channel - 1][(size_t) note];
    const int owed = juce::jmax (1, (int) sent);
    for (int i = 0; i < owed; ++i)
        outputEvents.addEvent (juce::MidiMessage::noteOff (channel, note, velocity), t);
    sent = 0;
}

bool CMDProcessor::hasChord (int inputNote) const
{
    return !blockMulti || chordMap.find (inputNote) != nullptr;
}

bool CMDProcessor::isShared (int note, int channel) const
{
    // Its note-ons went out on its own channel, where only its own note-offs end them.
    for (const auto& h : heldInputNotes)
        if (h.channel == channel && sharedChordContains (h.note, note))
            return true;
    return false;
}

bool CMDProcessor::isHeldOnChannel (int channel) const
{
    for (const auto& h : heldInputNotes)
        if (h.channel == channel)
            return true;
    return false;
}

bool CMDProcessor::isInputNoteHeld (int note) const
{
    for (const auto& h : heldInputNotes)
        if (h.note == note)
            return true;
    return false;
}

bool CMDProcessor::sharedChordContains (int heldInput, int note) const
{
    // A held key without a chord sounds its own note, which a chord's release must leave alone.
    if (blockMulti)
    {
        const auto* chord = chordMap.find (heldInput);
        return chord != nullptr ? chord->contains (note) : heldInput == note;
    }
    if (singleChord.isEmpty())
        return heldInput == note;
    // chordForInputNote (singleRoot, singleChord, heldInput) without building it.
    if (heldInput == singleRoot)
        return singleChord.contains (note);
    return isMidiNote (note) && singleChord.contains (note - heldInput + singleRoot);
}

void CMDProcessor::takeKeyboardEvents()
{
    while (keyQueue.getNumReady() > 0)
    {
        KeyEvent event;
        {
            const auto scope = keyQueue.read (1);
            event = keyEvents[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)];
        }
        if (event.down)
        {
            otherHeldNotes.add (event.note);
            continue;
        }
        otherHeldNotes.removeAllInstancesOf (event.note);
        if (!learning.load() && !otherHeldNotes.isEmpty())
            selectInputNote (otherHeldNotes.getLast());
    }
}

//==================================================================================================
void CMDProcessor::handleNoteOn (juce::MidiKeyboardState* source, int, int midiNoteNumber, float)
{
    if (source == &rootKeyboardState)
    {
        // Called under the keyboard's lock, which the block step takes under the device lock:
        // the selection is finished on the message thread, with no keyboard lock held.
        pendingRootClick.store (midiNoteNumber);
        relay.raise (rootClickRequest);
        return;
    }
    if (source == &processorKeyboardState)
    {
        queueKeyEvent (midiNoteNumber, true);
        return;
    }
    // Only the learn step drives the chord keyboard's state, inside the block.
    if (deviceInBlock != this)
        return;
    if (learning.load())
        learnNoteOn (midiNoteNumber);
    else
        otherHeldNotes.add (midiNoteNumber);
}

void CMDProcessor::handleNoteOff (juce::MidiKeyboardState* source, int, int midiNoteNumber, float)
{
    // Releasing a key of the input keyboard changes nothing: its note-off travels in the MIDI.
    if (source == &rootKeyboardState)
        return;
    if (source == &processorKeyboardState)
    {
        queueKeyEvent (midiNoteNumber, false);
        return;
    }
    if (deviceInBlock != this)
        return;
    if (learning.load())
    {
        learnNoteOff (midiNoteNumber);
        return;
    }
    otherHeldNotes.removeAllInstancesOf (midiNoteNumber);
    if (!otherHeldNotes.isEmpty())
        selectInputNote (otherHeldNotes.getLast());
}

void CMDProcessor::queueKeyEvent (int note, bool down)
{
    // The keyboard's own lock serialises its callbacks: one writer at a time. A full queue (no
    // block for a long while) drops the note.
    const auto scope = keyQueue.write (1);
    if (scope.blockSize1 + scope.blockSize2 > 0)
        keyEvents[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)] = {note, down};
}

void CMDProcessor::learnNoteOn (int note)
{
    learnedNotes.addIfNotAlreadyThere (note);
    storeChord (learnedNotes);
}

void CMDProcessor::learnNoteOff (int note)
{
    // The chord stays as collected; once every key is up the next input note is ready to learn.
    learnedNotes.removeAllInstancesOf (note);
    if (learnedNotes.isEmpty())
        selectInputNote (currentInputNote + 1);
}

void CMDProcessor::finishRootClick (int note)
{
    {
        const juce::ScopedLock sl (lock);
        if (note == currentInputNote)
            return;
        selectInputNote (note);
    }
    mappingKeyboardState.reset();
}

void CMDProcessor::parameterChanged (PluginParameter* parameter, double, double)
{
    if (parameter == multiModeParam)
        allNotesOffPending.store (1, std::memory_order_release);
    notifyChanged();
}

void CMDProcessor::notifyChanged()
{
    // Neither the audio thread nor a host's thread posts messages of its own.
    if (juce::MessageManager::existsAndIsCurrentThread())
        sendChangeMessage();
    else
        relay.raise (changeMessageRequest);
}

void CMDProcessor::handleRelayedRequest (int request)
{
    if (request == rootClickRequest)
    {
        if (const int click = pendingRootClick.exchange (-1); click >= 0)
            finishRootClick (click);
    }
    else if (request == chordNameRequest)
    {
        if (const int name = nameRequest.exchange (noNameRequest); name != noNameRequest)
            applyNameRequest (name);
    }
    else if (request == changeMessageRequest)
    {
        sendChangeMessage();
    }
}

bool CMDProcessor::insideBlock() const
{
    return deviceInBlock == this;
}
