// RyxAudioProcessor's audio block: prepareToPlay, releaseResources and processBlock with its
// stages, in their order.
#include "arp/ArpSequencer.h"
#include "chords/CMDProcessor.h"
#include "fx/RyxFxProcessor.h"
#include "platform/VectorOps.h"
#include "plugin/RyxAudioProcessor.h"
#include "synth/RyxVoice.h"

namespace
{
void prepareMeter (PeakMeterDSP& meter, double sampleRate, int maximumBlockSize)
{
    meter.sampleRate = (float) sampleRate;
    meter.prepare (maximumBlockSize);
    if (!meter.buffer.hasBeenCleared())
        meter.buffer.clear();
    meter.numSamples = 0;
}
} // namespace

void RyxAudioProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    // A smaller block at the same rate is no reason to prepare again.
    if (sampleRate == lastPreparedSampleRate && maximumBlockSize <= lastPreparedBlockSize)
        return;
    lastPreparedSampleRate = sampleRate;
    lastPreparedBlockSize = maximumBlockSize;

    prepareBlockBuffers (maximumBlockSize);
    updateBlockControls (maximumBlockSize);
    keyboardState.reset();

    prepareMeter (outputMeterLeft, sampleRate, maximumBlockSize);
    prepareMeter (outputMeterRight, sampleRate, maximumBlockSize);
    // The voices gather into the oscillator meters; sized here, they never grow in a block.
    for (auto& meter : oscillatorMeters)
        prepareMeter (meter, sampleRate, maximumBlockSize);

    if (synth.pitchBendBuffer.getNumSamples() < maximumBlockSize)
        synth.pitchBendBuffer.setSize (1, 2 * maximumBlockSize, false, false, true);
    synth.setCurrentPlaybackSampleRate (sampleRate);
    for (int v = 0;; ++v)
    {
        RyxVoice* voice = nullptr;
        {
            const juce::ScopedLock sl (synth.getLock());
            if (v >= synth.getNumVoices())
                break;
            voice = synth.getRyxVoice (v);
        }
        voice->prepare (sampleRate, maximumBlockSize);
    }

    for (auto* matrix : {synth.modMatrix.get(), synth.macroMatrix.get()})
    {
        matrix->prepare (sampleRate, maximumBlockSize);
        matrix->clearDestinations (0, maximumBlockSize);
    }

    arp->prepareToPlay (sampleRate);
    fx->prepareToPlay (sampleRate, maximumBlockSize);
    readHostPosition();
    for (auto* g : gEnvs)
        g->prepare (sampleRate, maximumBlockSize);
    cmd->prepareToPlay (sampleRate);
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
    juce::ScopedNoDenormals noDenormals;
    const auto numSamples = buffer.getNumSamples();

    clearOutput (buffer);
    readHostPosition();
    prepareBlockBuffers (numSamples);
    updateBlockControls (numSamples);
    mergeKeyboard (midi, numSamples);
    midiLearn->processControllers (midi);
    runChordMemory (midi, numSamples);
    runArpeggiator (midi, numSamples);

    if (bypass->getValue() >= 0.5f)
    {
        // Nothing renders, but released keys end their notes now rather than after the bypass.
        synth.endNotesWithoutRendering (midi);
    }
    else if (synth.getSampleRate() > 0.0) // nothing renders before a sample rate is known
    {
        synth.renderPitchBend (numSamples);
        synth.requestLfoPhaseCapture();
        applyGlobalMatrices (numSamples);
        renderSynth (buffer, midi, numSamples);
    }
    publishWheels();

    if (!prepared)
        return;

    runEffectChain (buffer, midi);
    measureOscillators();
    applyOutputGain (buffer);
    measureOutput (buffer);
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

void RyxAudioProcessor::applyGlobalMatrices (int numSamples)
{
    auto& modMatrix = *synth.modMatrix;
    auto& macroMatrix = *synth.macroMatrix;
    modMatrix.clearDestinations (0, numSamples);
    macroMatrix.clearDestinations (0, numSamples);
    modMatrix.applyConnections (0, numSamples, true);
    macroMatrix.applyConnections (0, numSamples, true);
}

void RyxAudioProcessor::renderSynth (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi,
                                     int numSamples)
{
    // The framework's render holds the synthesiser lock while it dispatches the block's events
    // and renders the voices between them.
    synth.renderNextBlock (buffer, midi, 0, numSamples);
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

void RyxAudioProcessor::applyOutputGain (juce::AudioBuffer<float>& buffer)
{
    const int n = buffer.getNumSamples();
    auto& ramp = blockControls.outputGain;

    if (!ramp.isRamping())
    {
        if (ramp.target == 1.0f)
            return;
        for (int ch = buffer.getNumChannels(); --ch >= 0;)
            VectorOps::scale (buffer.getWritePointer (ch), ramp.target, n);
        return;
    }

    auto* gains = blockControls.work.getWritePointer (0);
    ramp.render (gains, n);
    for (int ch = buffer.getNumChannels(); --ch >= 0;)
        VectorOps::multiply (buffer.getWritePointer (ch), gains, n);
}

void RyxAudioProcessor::measureOutput (const juce::AudioBuffer<float>& buffer)
{
    const int n = buffer.getNumSamples();
    int channel = 0;
    for (auto* meter : {&outputMeterLeft, &outputMeterRight})
    {
        meter->numSamples = n;
        meter->prepare (n);
        if (n > 0 && channel < buffer.getNumChannels())
            meter->gather (buffer.getReadPointer (channel), n);
        meter->process();
        ++channel;
    }
}
