#include "PlayerScriptRunner.h"

#include "FactoryPresets.h"
#include "FactorySoundBank.h"
#include "RyxFactoryContent.h"
#include "arp/ArpSequencer.h"
#include "chords/CMDProcessor.h"
#include "core/DataFolders.h"
#include "synth/RyxOscFiles.h"
#include "synth/RyxVoice.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace
{
constexpr float audible = 1.0e-3f;
/** The longest release of a factory sound is 3 s; the arpeggiator's queued note-offs come sooner. */
constexpr double letGoSeconds = 8.0;
constexpr double aloneSeconds = 0.75;
constexpr int aloneKey = 60;
constexpr int sustainPedal = 64, sostenutoPedal = 66;
constexpr auto tableWait = std::chrono::seconds (10);

int samplesOf (double seconds)
{
    return (int) std::lround (seconds * PlayerScriptRunner::sampleRate);
}

juce::File soundPresetsFolder()
{
    return getPresetsFolder().getChildFile (RyxAudioProcessor::soundPresetsFolder);
}
} // namespace

PlayerScriptRunner::PlayerScriptRunner (RyxAudioProcessor& processor) : p (processor)
{
    const auto bank = soundPresetsFolder().getChildFile (FactoryPresets::bankFolder);
    for (const auto& sound : FactorySoundBank::all())
    {
        soundFiles.add (bank.getChildFile (sound.folder).getChildFile (juce::String (sound.name) + ".SndPr"));
        soundNames.add (sound.name);
    }

    auto chords =
        p.cmd->presetsFolder.getChildFile ("Factory").findChildFiles (juce::File::findFiles, false, "*.xml");
    chords.sort();
    for (const auto& file : chords)
    {
        chordFiles.add (file);
        chordNames.add (file.getFileNameWithoutExtension());
    }
}

bool PlayerScriptRunner::writeFactoryContent()
{
    const auto sounds = FactorySoundBank::all();
    const auto first = soundPresetsFolder()
                           .getChildFile (FactoryPresets::bankFolder)
                           .getChildFile (sounds.front().folder)
                           .getChildFile (juce::String (sounds.front().name) + ".SndPr");
    return first.existsAsFile() || !RyxFactoryContent::writeAll().isEmpty();
}

//==================================================================================================
juce::String PlayerScriptRunner::run (const PlayerScript& script)
{
    if (soundFiles.isEmpty() || chordFiles.isEmpty())
        return "the factory sounds or chord presets are missing";

    const int guardedBefore = p.nonFiniteBlocks.load();
    allFinite = true;
    for (auto& keys : keysDown)
        keys.reset();

    loadProgram (script.sound);
    loadChords (script.chords);
    if ((script.stages & 1) == 0)
        setSwitch (p.arpOnOff, false);
    setSwitch (p.cmdActive, (script.stages & 2) != 0);
    setSwitch (p.cmd->strumOnParam, (script.stages & 4) != 0);
    setSwitch (p.bypass, false);

    int index = 0;
    for (const auto& block : script.blocks)
    {
        ++index;
        apply (block.action, block.value);
        juce::MidiBuffer midi;
        for (const auto& e : block.events)
        {
            midi.addEvent (e.message, e.sample);
            follow (e.message);
        }
        for (int i = 0; i < block.repeats; ++i)
            if (!render (block.length, i == 0 ? midi : juce::MidiBuffer(), block.bypassedByHost))
                return "block " + juce::String (index) + " is not finite";
    }

    if (auto fault = letGo(); fault.isNotEmpty())
        return fault;
    if (auto fault = playAKeyAlone(); fault.isNotEmpty())
        return fault;
    if (!allFinite)
        return "a block is not finite";
    if (const int guarded = p.nonFiniteBlocks.load() - guardedBefore; guarded > 0)
        return "the output guard silenced " + juce::String (guarded) + " blocks that were not finite";
    return {};
}

juce::String PlayerScriptRunner::letGo()
{
    // Every key and pedal up; the arpeggiator's hold keeps released keys by design, and
    // "bypass" renders no tail, so both are let go too.
    juce::MidiBuffer midi;
    for (int c = 0; c < PlayerScript::numChannels; ++c)
    {
        for (int note = 0; note < 128; ++note)
            if (keysDown[(size_t) c].test ((size_t) note))
                midi.addEvent (juce::MidiMessage::noteOff (c + 1, note), 0);
        midi.addEvent (juce::MidiMessage::controllerEvent (c + 1, sustainPedal, 0), 0);
        midi.addEvent (juce::MidiMessage::controllerEvent (c + 1, sostenutoPedal, 0), 0);
        keysDown[(size_t) c].reset();
    }
    setSwitch (p.arp->holdParameter, false);
    setSwitch (p.bypass, false);
    render (64, midi, false);

    if (!renderUntilSilent (letGoSeconds))
        return "voices sound " + juce::String (letGoSeconds) + " s after every key and pedal went up:\n" +
               describeVoices();
    // Every note-on a stage sent was ended as often: the synthesiser holds no key (a stale one
    // would make the notes played later glide or take over another voice's envelopes).
    if (!p.synth.heldNotes.isEmpty())
        return "the synthesiser still holds keys after every key went up:\n" + describeVoices();
    return {};
}

juce::String PlayerScriptRunner::playAKeyAlone()
{
    for (auto* stage : {p.arpOnOff, p.cmdActive, p.cmd->strumOnParam, p.bypass})
        setSwitch (stage, false);
    for (int i = 0; i < samplesOf (0.1); i += preparedBlock)
        render (preparedBlock, {}, false);

    // Measured from the strike: a pluck has died away long before its key goes up.
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, aloneKey, (juce::uint8) 100), 0);
    render (preparedBlock, midi, false);
    float peak = lastPeak;
    for (int i = preparedBlock; i < samplesOf (aloneSeconds); i += preparedBlock)
    {
        render (preparedBlock, {}, false);
        peak = juce::jmax (peak, lastPeak);
    }
    if (peak < audible)
        return "key " + juce::String (aloneKey) + " held alone with every stage off is silent (peak " +
               juce::String (peak) + ")\n" + describeVoices();

    midi.clear();
    midi.addEvent (juce::MidiMessage::noteOff (1, aloneKey), 0);
    render (preparedBlock, midi, false);
    if (!renderUntilSilent (letGoSeconds))
        return "key " + juce::String (aloneKey) + " held alone still sounds " + juce::String (letGoSeconds) +
               " s after its release:\n" + describeVoices();
    return {};
}

//==================================================================================================
void PlayerScriptRunner::loadProgram (int index)
{
    // As a host's program change: the preset loader applies the file, here on the message thread.
    p.getPresetManager().loadPresetFile (soundFiles[index % soundFiles.size()]);

    // The tables arrive on their loading threads; a sound is only itself once they are in.
    const auto deadline = std::chrono::steady_clock::now() + tableWait;
    auto delivered = [this] {
        for (int slot = 0; slot < 2 * RyxSynth::numOscillators; ++slot)
        {
            const auto path = p.synth.oscFile (slot);
            if (!RyxOscFiles::isLoadableFile (path))
                continue;
            if (slot < RyxSynth::numOscillators)
            {
                const auto table = p.synth.wavetableOscData[(size_t) slot].getMainTable();
                if (table == nullptr || table->getPath() != path)
                    return false;
            }
            else
            {
                const auto sample =
                    p.synth.samplerOscData[(size_t) (slot - RyxSynth::numOscillators)].getSample();
                if (sample == nullptr || sample->getPath() != path)
                    return false;
            }
        }
        return true;
    };
    while (!delivered() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
}

void PlayerScriptRunner::loadChords (int index)
{
    p.cmd->loadPresetFile (chordFiles[index % chordFiles.size()]);
}

void PlayerScriptRunner::apply (PlayerScript::Action action, int value)
{
    using Action = PlayerScript::Action;
    switch (action)
    {
        case Action::arpeggiator:
            setSwitch (p.arpOnOff, value != 0);
            break;
        case Action::chordMemory:
            setSwitch (p.cmdActive, value != 0);
            break;
        case Action::strum:
            setSwitch (p.cmd->strumOnParam, value != 0);
            break;
        case Action::mono:
            setSwitch (p.mono, value != 0);
            break;
        case Action::legato:
            setSwitch (p.legato, value != 0);
            break;
        case Action::bypass:
            setSwitch (p.bypass, value != 0);
            break;
        case Action::program:
            loadProgram (value);
            break;
        case Action::chords:
            loadChords (value);
            break;
        case Action::none:
            break;
    }
}

void PlayerScriptRunner::setSwitch (PluginParameter* parameter, bool on)
{
    // As a host's automation sets it.
    parameter->setValue (on ? 1.0f : 0.0f);
}

void PlayerScriptRunner::follow (const juce::MidiMessage& message)
{
    const int c = message.getChannel() - 1;
    if (!juce::isPositiveAndBelow (c, PlayerScript::numChannels) || !message.isNoteOnOrOff())
        return;
    keysDown[(size_t) c].set ((size_t) message.getNoteNumber(), message.isNoteOn());
}

bool PlayerScriptRunner::render (int length, const juce::MidiBuffer& midi, bool bypassedByHost)
{
    juce::AudioBuffer<float> buffer (2, length);
    juce::MidiBuffer events (midi);
    if (bypassedByHost)
        p.processBlockBypassed (buffer, events);
    else
        p.processBlock (buffer, events);

    bool finite = true;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < length; ++i)
            finite = finite && std::isfinite (buffer.getSample (ch, i));
    allFinite = allFinite && finite;
    lastPeak = length > 0 ? buffer.getMagnitude (0, length) : 0.0f;
    return finite;
}

bool PlayerScriptRunner::renderUntilSilent (double maxSeconds)
{
    auto sounding = [this] {
        for (int i = 0; i < p.synth.getNumVoices(); ++i)
            if (p.synth.getRyxVoice (i)->isVoiceActive())
                return true;
        return false;
    };
    for (int rendered = 0; rendered < samplesOf (maxSeconds); rendered += preparedBlock)
    {
        if (!sounding())
            return true;
        render (preparedBlock, {}, false);
    }
    return !sounding();
}

juce::String PlayerScriptRunner::describeVoices() const
{
    juce::StringArray lines;
    for (int i = 0; i < p.synth.getNumVoices(); ++i)
    {
        const auto& v = *p.synth.getRyxVoice (i);
        if (!v.isVoiceActive())
            continue;
        lines.add ("voice " + juce::String (i) + ": note " + juce::String (v.getKeyNote()) + " channel " +
                   juce::String (v.getKeyChannel()) + (v.isKeyDown() ? ", key down" : ", key up") +
                   (v.isSustainPedalDown() ? ", sustained" : "") +
                   (v.isSostenutoPedalDown() ? ", sostenuto" : "") + (v.released ? ", released" : ""));
    }
    juce::String held;
    for (int i = 0; i < p.synth.heldNotes.size(); ++i)
        held << " " << p.synth.heldNotes[i].note << "/ch" << p.synth.heldNotes[i].channel;
    lines.add (juce::String ("mono ") + (p.synth.monoMode ? "on" : "off") + ", held keys:" + held);
    return lines.joinIntoString ("\n");
}
