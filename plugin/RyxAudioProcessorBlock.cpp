// RyxAudioProcessor's audio block: prepareToPlay, releaseResources and processBlock with its
// stages, in their order.
#include "arp/ArpSequencer.h"
#include "chords/CMDProcessor.h"
#include "fx/RyxFxProcessor.h"
#include "plugin/RyxAudioProcessor.h"

std::atomic<int> RyxAudioProcessor::nonFiniteBlocksInProcess{0};
std::atomic<bool> RyxAudioProcessor::holdLoadsForTestHosts{false};
std::atomic<int> RyxAudioProcessor::loadsHeldForTestHosts{0};

void RyxAudioProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    // A smaller block at the same rate is no reason to prepare again.
    if (sampleRate == lastPreparedSampleRate && maximumBlockSize <= lastPreparedBlockSize)
        return;
    lastPreparedSampleRate = sampleRate;
    lastPreparedBlockSize = maximumBlockSize;

    blockControls.prepare (sampleRate, maximumBlockSize);
    keyboardState.reset();

    outputMeterLeft.prepare (sampleRate, maximumBlockSize);
    outputMeterRight.prepare (sampleRate, maximumBlockSize);
    // The voices gather into the oscillator meters; sized here, they never grow in a block.
    for (auto& meter : oscillatorMeters)
        meter.prepare (sampleRate, maximumBlockSize);

    synth.prepare (sampleRate, maximumBlockSize);

    arp->prepareToPlay (sampleRate);
    fx->prepareToPlay (sampleRate, maximumBlockSize);
    readHostPosition();
    for (auto* g : gEnvs)
        g->prepare (sampleRate, maximumBlockSize);
    cmd->prepareToPlay (sampleRate);
    partMidi.ensureSize (partMidiBytes);
    spareMidi.ensureSize (partMidiBytes);
    spareMidiHasRoom = true;
    replayMidi.ensureSize (replayMidiBytes);
    prepared = true;
}

void RyxAudioProcessor::releaseResources()
{
    // The rate and block size stay: preparing again with the same ones changes nothing.
    for (auto* slots : {&fx->inserts, &fx->sends})
        for (auto* slot : *slots)
            if (slot->unit != nullptr)
                slot->unit->releaseResources();
    keyboardState.reset();
}

void RyxAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    processHostBlock (buffer, midi, false);
}

void RyxAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // The framework's default throws the block's MIDI away: a key released under the host's
    // bypass would leave its note sounding once the bypass is off.
    processHostBlock (buffer, midi, true);
}

void RyxAudioProcessor::processHostBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi,
                                          bool bypassedByHost)
{
    juce::ScopedNoDenormals noDenormals;
    waitForSoundOffline();
    // A host may send a larger block than it announced.
    if (prepared && buffer.getNumSamples() > lastPreparedBlockSize)
        renderInParts (buffer, midi, bypassedByHost);
    else
    {
        giveHostMidiRoom (midi);
        renderBlock (buffer, midi, bypassedByHost);
    }
}

bool RyxAudioProcessor::isSoundLoading() const
{
    return loadingState.load() || loadGate.isClosed() || getPresetManager().isLoading();
}

void RyxAudioProcessor::waitForSoundOffline()
{
    if (!isSoundLoading())
    {
        offlineWaitGaveUp = false;
        return;
    }
    // An export renders what playback gives once the sound is in; live, the block never waits.
    if (!isNonRealtime() || offlineWaitGaveUp || juce::MessageManager::existsAndIsCurrentThread())
        return;
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) offlineLoadWaitMs;
    while (isSoundLoading() && juce::Time::getMillisecondCounter() < end)
        juce::Thread::sleep (1);
    // A load that cannot finish costs one wait, not one a block.
    offlineWaitGaveUp = isSoundLoading();
}

void RyxAudioProcessor::keepOrReplayMidi (juce::MidiBuffer& midi)
{
    if (isSoundLoading())
    {
        keptMidi.keep (midi);
        midi.clear();
    }
    else if (!keptMidi.isEmpty())
    {
        // The kept events come first; the host's buffer has the room (giveHostMidiRoom).
        keptMidi.prependTo (midi, replayMidi);
        midi.clear();
        midi.addEvents (replayMidi, 0, -1, 0);
    }
}

void RyxAudioProcessor::giveHostMidiRoom (juce::MidiBuffer& midi)
{
    if (!prepared || !spareMidiHasRoom)
        return;
    spareMidi.clear();
    spareMidi.addEvents (midi, 0, -1, 0);
    midi.swapWith (spareMidi);
    spareMidi.clear();
    spareMidiHasRoom = false;
}

void RyxAudioProcessor::renderInParts (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi,
                                       bool bypassedByHost)
{
    auto* hostPlayHead = getPlayHead();
    partPlayHead.start (hostPlayHead, lastPreparedSampleRate);
    AudioProcessor::setPlayHead (&partPlayHead);

    const int numSamples = buffer.getNumSamples(), partSize = juce::jmax (1, lastPreparedBlockSize);
    for (int start = 0; start < numSamples; start += partSize)
    {
        const int length = juce::jmin (partSize, numSamples - start);
        juce::AudioBuffer<float> part (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start,
                                       length);
        partMidi.clear();
        partMidi.addEvents (midi, start, length, -start);
        renderBlock (part, partMidi, bypassedByHost);
        partPlayHead.advance (length);
    }
    AudioProcessor::setPlayHead (hostPlayHead);
}

void RyxAudioProcessor::renderBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi,
                                     bool bypassedByHost)
{
    const auto numSamples = buffer.getNumSamples();

    clearOutput (buffer);
    const AudioBlockGate::Block block (loadGate);
    if (!block.mayTouchSound())
    {
        // A load rebuilds the sound: the block is silent, and what the player sends waits.
        mergeKeyboard (midi, numSamples);
        keepOrReplayMidi (midi);
        return;
    }

    readHostPosition();
    prepareBlockBuffers (numSamples);
    updateBlockControls (numSamples);
    mergeKeyboard (midi, numSamples);
    keepOrReplayMidi (midi);
    midiLearn->processControllers (midi);
    runChordMemory (midi, numSamples);
    runArpeggiator (midi, numSamples);

    if (bypassedByHost || bypass->getValue() >= 0.5f)
    {
        // Nothing renders, but released keys end their notes now rather than after the bypass.
        synth.endNotesWithoutRendering (midi);
    }
    else
    {
        synth.process (buffer, midi, numSamples);
    }
    publishWheels();

    if (!prepared)
        return;

    runEffectChain (buffer, midi);
    measureOscillators();
    blockControls.applyOutputGain (buffer);
    silenceNonFiniteOutput (buffer);
    measureOutput (buffer);
}

void RyxAudioProcessor::silenceNonFiniteOutput (juce::AudioBuffer<float>& buffer)
{
    // x * 0 is 0 for every finite x and NaN otherwise: one sum per channel, no branch per sample.
    float probe = 0.0f;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        const auto* data = buffer.getReadPointer (ch);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            probe += data[i] * 0.0f;
    }
    if (probe == 0.0f)
        return;

    buffer.clear();
    // Whatever produced it must not keep it: the voices stop at once (their filters restart
    // with the next note), and the effect units and the master equaliser forget their state.
    synth.allNotesOff (0, false);
    fx->clearSignalState();
    nonFiniteBlocks.fetch_add (1, std::memory_order_relaxed);
    nonFiniteBlocksInProcess.fetch_add (1, std::memory_order_relaxed);
}

void RyxAudioProcessor::publishWheels()
{
    // The editor's wheels follow the MIDI wheels through values the message thread sets.
    const auto mod = synth.modWheelPosition.load(), pitch = synth.pitchWheelPosition.load();
    if (mod == publishedModWheel && pitch == publishedPitchWheel)
        return;
    publishedModWheel = mod;
    publishedPitchWheel = pitch;
    relay.raise (wheelsMovedRequest);
}

void RyxAudioProcessor::clearOutput (juce::AudioBuffer<float>& buffer)
{
    buffer.clear(); // the host's input is discarded; marks the buffer clear
}

void RyxAudioProcessor::readHostPosition()
{
    hostPosition.updateFrom (getPlayHead());
}

void RyxAudioProcessor::mergeKeyboard (juce::MidiBuffer& midi, int numSamples)
{
    // The on-screen keyboard shows what the host plays, and its own keys join the block.
    keyboardState.processNextMidiBuffer (midi, 0, numSamples, true);
}

void RyxAudioProcessor::runChordMemory (juce::MidiBuffer& midi, int numSamples)
{
    cmd->arpOrMonoActive = arpOnOff->isOn() || mono->isOn();
    cmd->processNextMidiBuffer (midi, numSamples);
}

void RyxAudioProcessor::runArpeggiator (juce::MidiBuffer& midi, int numSamples)
{
    arp->processBlock (midi, numSamples, getPlayHead());
}

void RyxAudioProcessor::runEffectChain (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // With "bypass" on the chain still runs, on silence, so that delays and reverbs ring out.
    fx->eqActive = eqActive->isOn();
    fx->process (buffer, midi);
}

void RyxAudioProcessor::measureOscillators()
{
    for (auto& meter : oscillatorMeters)
        meter.process();
}

void RyxAudioProcessor::measureOutput (const juce::AudioBuffer<float>& buffer)
{
    const int n = buffer.getNumSamples();
    int channel = 0;
    for (auto* meter : {&outputMeterLeft, &outputMeterRight})
    {
        meter->numSamples = n;
        meter->ensureBufferSize (n);
        if (n > 0 && channel < buffer.getNumChannels())
            meter->gather (buffer.getReadPointer (channel), n);
        meter->process();
        ++channel;
    }
}
