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
#include <map>
#include <thread>

// JUCE's own message pump step (modal loops are off in this build).
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
constexpr float audible = 1.0e-3f;
/** The longest release of a factory sound is 3 s; the arpeggiator's queued note-offs come sooner. */
constexpr double letGoSeconds = 8.0;
/** Past the longest glide of a factory sound and the wheels' source ramps. */
constexpr double aloneSeconds = 0.75;
constexpr double restSeconds = 0.1;
constexpr int aloneKey = 60;
constexpr double pitchTolerance = 0.01;
constexpr float wheelSourceTolerance = 0.01f;
constexpr int sustainPedal = 64, sostenutoPedal = 66, modWheelController = 1, centredPitchWheel = 8192;
constexpr auto tableWait = std::chrono::seconds (10);
/** A hang guard for a sound to load once let go: it takes milliseconds. */
constexpr auto loadWait = std::chrono::seconds (60);

juce::File soundPresetsFolder()
{
    return getPresetsFolder().getChildFile (RyxAudioProcessor::soundPresetsFolder);
}

int samplesOf (double seconds, double sampleRate)
{
    return (int) std::lround (seconds * sampleRate);
}

/** One block as the host runs it; false when the output is not finite. The block leaves in
    reached the MIDI the synthesiser took (the stages rewrite the buffer in place, and nothing
    after the synthesiser changes it). */
bool renderBlock (RyxAudioProcessor& processor, int length, const juce::MidiBuffer& midi, bool bypassedByHost,
                  float& peak, juce::MidiBuffer* reached = nullptr)
{
    juce::AudioBuffer<float> buffer (2, length);
    juce::MidiBuffer events (midi);
    if (bypassedByHost)
        processor.processBlockBypassed (buffer, events);
    else
        processor.processBlock (buffer, events);
    if (reached != nullptr)
        reached->swapWith (events);

    bool finite = true;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < length; ++i)
            finite = finite && std::isfinite (buffer.getSample (ch, i));
    peak = length > 0 ? buffer.getMagnitude (0, length) : 0.0f;
    return finite;
}

bool anyVoiceActive (const RyxSynth& synth)
{
    for (int i = 0; i < synth.getNumVoices(); ++i)
        if (synth.getRyxVoice (i)->isVoiceActive())
            return true;
    return false;
}

/** The pitch of the voice whose key is down: the note its oscillators sound or glide to. */
PlayerScriptRunner::KeyPitch pitchOfHeldKey (RyxAudioProcessor& processor)
{
    auto& synth = processor.synth;
    PlayerScriptRunner::KeyPitch pitch;
    pitch.bendSource = synth.pitchBendSource.ramp.target;
    pitch.modWheelSource = synth.modWheelSource.ramp.target;
    for (int i = 0; i < synth.getNumVoices(); ++i)
        if (const auto* v = synth.getRyxVoice (i); v->isVoiceActive() && v->isKeyDown())
        {
            pitch.sounding = true;
            pitch.ratio =
                std::exp2 ((v->getHeadingNote() - aloneKey) / 12.0) * (double) synth.pitchBendRatio.current;
        }
    return pitch;
}

/** What a fresh instance gives the key alone, per sound and rate: the same in every script. */
std::map<std::pair<int, double>, PlayerScriptRunner::KeyPitch>& freshPitches()
{
    static std::map<std::pair<int, double>, PlayerScriptRunner::KeyPitch> pitches;
    return pitches;
}
} // namespace

//==================================================================================================
juce::Optional<juce::AudioPlayHead::PositionInfo> PlayerScriptRunner::Transport::getPosition() const
{
    PositionInfo info;
    info.setBpm (bpm);
    info.setTimeSignature (juce::AudioPlayHead::TimeSignature{});
    info.setPpqPosition (ppq);
    info.setIsPlaying (playing);
    return info;
}

void PlayerScriptRunner::Transport::advance (int numSamples, double rate) noexcept
{
    if (playing)
        ppq += numSamples * bpm / 60.0 / rate;
}

//==================================================================================================
PlayerScriptRunner::PlayerScriptRunner (RyxAudioProcessor& processor)
    : p (processor), preparedRate (processor.getSampleRate()), preparedBlock (processor.getBlockSize())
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

PlayerScriptRunner::~PlayerScriptRunner()
{
    // The processor goes back to its host as that host prepared it.
    p.setPlayHead (nullptr);
    if (preparedRate > 0.0 && preparedBlock > 0)
    {
        p.setRateAndBufferSizeDetails (preparedRate, preparedBlock);
        p.prepareToPlay (preparedRate, preparedBlock);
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
    loadingBlocksLeft = -1;
    playedWhileLoading.clear();
    for (auto& keys : keysDown)
        keys.reset();
    heldKeys.reset();

    sampleRate = script.sampleRate;
    blockSize = juce::jmax (1, script.maxBlock);
    prepare (p);
    transport = {};
    transport.bpm = script.bpm;
    transport.playing = (script.stages & 16) != 0;
    p.setPlayHead (&transport);

    loadProgram (p, script.sound);
    loadChords (script.chords);
    setSwitch (p.arpOnOff, (script.stages & 1) != 0);
    setSwitch (p.arp->hostSyncParameter, (script.stages & 8) != 0);
    setSwitch (p.cmdActive, (script.stages & 2) != 0);
    setSwitch (p.cmd->strumOnParam, (script.stages & 4) != 0);
    setSwitch (p.bypass, false);

    if (auto fault = playBlocks (script); fault.isNotEmpty())
        return fault;
    finishLoading();
    if (auto fault = letGo(); fault.isNotEmpty())
        return fault;
    if (auto fault = playAKeyAlone (script); fault.isNotEmpty())
        return fault;
    if (!allFinite)
        return "a block is not finite";
    if (const int guarded = p.nonFiniteBlocks.load() - guardedBefore; guarded > 0)
        return "the output guard silenced " + juce::String (guarded) + " blocks that were not finite";
    return {};
}

juce::String PlayerScriptRunner::playBlocks (const PlayerScript& script)
{
    const juce::ScopedValueSetter<bool> following (followingKeys, true);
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
        {
            if (loadingBlocksLeft == 0)
                finishLoading();
            else if (loadingBlocksLeft > 0)
                --loadingBlocksLeft;
            if (!render (block.length, i == 0 ? midi : juce::MidiBuffer(), block.bypassedByHost))
                return "block " + juce::String (index) + " is not finite";
            if (auto fault = heldKeys.check (p); fault.isNotEmpty())
                return "block " + juce::String (index) + (i > 0 ? ", repeat " + juce::String (i + 1) : "") +
                       ": " + fault + "\n" + describeVoices();
        }
    }

    return {};
}

void PlayerScriptRunner::prepare (RyxAudioProcessor& processor) const
{
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
}

juce::String PlayerScriptRunner::letGo()
{
    // Every key and pedal up, as a DAW's stop sends them; the stages stay as they are (one
    // switched off would hide a key it still holds), but for the arpeggiator's hold, which keeps
    // released keys by design, and "bypass", which renders no tail.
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
    render (juce::jmin (64, blockSize), midi, false);

    if (!renderUntilSilent (letGoSeconds))
        return "voices sound " + juce::String (letGoSeconds) + " s after every key and pedal went up:\n" +
               describeVoices();
    // Every note-on a stage sent was ended: the synthesiser holds no key (a stale one would make
    // the notes played later glide, or fall back to it in mono), nor does the arpeggiator (it
    // would play it with the next key).
    if (!p.synth.heldNotes.isEmpty())
        return "the synthesiser still holds keys after every key went up:\n" + describeVoices();
    if (const int held = p.arp->heldNoteCount.load(); held > 0)
        return "the arpeggiator still holds " + juce::String (held) + " keys after every key went up";
    return {};
}

juce::String PlayerScriptRunner::playAKeyAlone (const PlayerScript& script)
{
    // The wheels let go on every channel, as a player's hands leave them.
    juce::MidiBuffer rest;
    for (int channel = 1; channel <= PlayerScript::numChannels; ++channel)
    {
        rest.addEvent (juce::MidiMessage::pitchWheel (channel, centredPitchWheel), 0);
        rest.addEvent (juce::MidiMessage::controllerEvent (channel, modWheelController, 0), 0);
    }
    const auto expected = freshInstancePitch (script);
    const auto pitch = holdKeyAlone (p, rest);
    const auto keyName = "key " + juce::String (aloneKey) + " held alone with every stage off";

    if (!pitch.sounding || pitch.peak < audible)
        return keyName + " is silent (peak " + juce::String (pitch.peak) + ")\n" + describeVoices();
    if (!expected.sounding || expected.peak < audible)
        return keyName + " is silent on a fresh instance";
    if (std::abs (pitch.ratio / expected.ratio - 1.0) > pitchTolerance)
        return keyName + " sounds at " + juce::String (pitch.ratio, 4) +
               " of its pitch, a fresh instance at " + juce::String (expected.ratio, 4) + "\n" +
               describeVoices();
    if (std::abs (pitch.bendSource - expected.bendSource) > wheelSourceTolerance ||
        std::abs (pitch.modWheelSource - expected.modWheelSource) > wheelSourceTolerance)
        return keyName + " has the wheels' sources at " + juce::String (pitch.bendSource) + " and " +
               juce::String (pitch.modWheelSource) + ", a fresh instance at " +
               juce::String (expected.bendSource) + " and " + juce::String (expected.modWheelSource);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOff (1, aloneKey), 0);
    render (blockSize, midi, false);
    if (!renderUntilSilent (letGoSeconds))
        return keyName + " still sounds " + juce::String (letGoSeconds) + " s after its release:\n" +
               describeVoices();
    return {};
}

PlayerScriptRunner::KeyPitch PlayerScriptRunner::holdKeyAlone (RyxAudioProcessor& processor,
                                                               const juce::MidiBuffer& before)
{
    for (auto* stage :
         {processor.arpOnOff, processor.cmdActive, processor.cmd->strumOnParam, processor.bypass})
        setSwitch (stage, false);

    float blockPeak = 0.0f;
    auto renderOn = [&] (const juce::MidiBuffer& midi) {
        if (&processor == &p)
        {
            render (blockSize, midi, false);
            blockPeak = lastPeak;
        }
        else
        {
            allFinite = renderBlock (processor, blockSize, midi, false, blockPeak) && allFinite;
        }
    };

    renderOn (before);
    for (int i = blockSize; i < samplesOf (restSeconds, sampleRate); i += blockSize)
        renderOn ({});

    // The loudest block counts: a pluck has died away long before the key goes up.
    juce::MidiBuffer strike;
    strike.addEvent (juce::MidiMessage::noteOn (1, aloneKey, (juce::uint8) 100), 0);
    renderOn (strike);
    float peak = blockPeak;
    for (int i = blockSize; i < samplesOf (aloneSeconds, sampleRate); i += blockSize)
    {
        renderOn ({});
        peak = juce::jmax (peak, blockPeak);
    }
    auto pitch = pitchOfHeldKey (processor);
    pitch.peak = peak;
    return pitch;
}

PlayerScriptRunner::KeyPitch PlayerScriptRunner::freshInstancePitch (const PlayerScript& script)
{
    const auto key = std::make_pair (script.sound % soundFiles.size(), script.sampleRate);
    auto& known = freshPitches();
    if (const auto found = known.find (key); found != known.end())
        return found->second;

    RyxAudioProcessor fresh;
    prepare (fresh);
    loadProgram (fresh, script.sound);
    const auto pitch = holdKeyAlone (fresh, {});
    known[key] = pitch;
    return pitch;
}

//==================================================================================================
void PlayerScriptRunner::loadProgram (RyxAudioProcessor& processor, int index)
{
    // As a host's program change: the preset loader applies the file, here on the message thread.
    processor.getPresetManager().loadPresetFile (soundFiles[index % soundFiles.size()]);
    waitForTables (processor);
}

void PlayerScriptRunner::waitForTables (RyxAudioProcessor& processor)
{
    // The tables arrive on their loading threads; a sound is only itself once they are in.
    const auto deadline = std::chrono::steady_clock::now() + tableWait;
    auto delivered = [&processor] {
        for (int slot = 0; slot < 2 * RyxSynth::numOscillators; ++slot)
        {
            const auto path = processor.synth.oscFile (slot);
            if (!RyxOscFiles::isLoadableFile (path))
                continue;
            if (slot < RyxSynth::numOscillators)
            {
                const auto table = processor.synth.wavetableOscData[(size_t) slot].getMainTable();
                if (table == nullptr || table->getPath() != path)
                    return false;
            }
            else
            {
                const auto sample =
                    processor.synth.samplerOscData[(size_t) (slot - RyxSynth::numOscillators)].getSample();
                if (sample == nullptr || sample->getPath() != path)
                    return false;
            }
        }
        return true;
    };
    while (!delivered() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
}

void PlayerScriptRunner::askForProgram (int value)
{
    // One sound at a time: a host's next change comes once the last one's sound is in.
    finishLoading();
    auto& loader = p.getPresetManager();
    const auto file = soundFiles[value % soundFiles.size()];
    std::thread ([&loader, &file] { loader.loadPresetFile (file); }).join();

    // The sound already loaded and unchanged is not loaded again, and cuts nothing; a load
    // stops every voice at once, so the keys down now are cut, while the keys struck from here
    // on wait for the sound.
    if (!loader.isLoading())
        return;
    heldKeys.cutSynthKeys();
    heldKeys.cutArpeggiatorKeys();
    loadingBlocksLeft = PlayerScript::loadingBlocks (value);
}

void PlayerScriptRunner::finishLoading()
{
    if (loadingBlocksLeft < 0)
        return;
    loadingBlocksLeft = -1;
    const auto deadline = std::chrono::steady_clock::now() + loadWait;
    while (p.getPresetManager().isLoading() && std::chrono::steady_clock::now() < deadline)
        if (!juce::dispatchNextMessageOnSystemQueue (true))
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    waitForTables (p);
}

void PlayerScriptRunner::loadChords (int index)
{
    p.cmd->loadPresetFile (chordFiles[index % chordFiles.size()]);
}

void PlayerScriptRunner::apply (PlayerScript::Action action, int value)
{
    // What cuts held keys by design: mono switched and a program change end the synthesiser's
    // notes; the arpeggiator takes only keys struck while it is on, and chord memory ends what it
    // sent when switched or loaded.
    using Action = PlayerScript::Action;
    switch (action)
    {
        case Action::arpeggiator:
        case Action::chordMemory:
        case Action::strum:
        {
            const auto stage = action == Action::arpeggiator   ? p.arpOnOff
                               : action == Action::chordMemory ? p.cmdActive
                                                               : p.cmd->strumOnParam;
            if (changeSwitch (stage, value != 0))
                heldKeys.cutArpeggiatorKeys();
            break;
        }
        case Action::mono:
            if (changeSwitch (p.mono, value != 0))
                heldKeys.cutSynthKeys();
            break;
        case Action::legato:
            setSwitch (p.legato, value != 0);
            break;
        case Action::bypass:
            setSwitch (p.bypass, value != 0);
            break;
        case Action::program:
            askForProgram (value);
            break;
        case Action::chords:
            loadChords (value);
            heldKeys.cutArpeggiatorKeys();
            break;
        case Action::hostSync:
            setSwitch (p.arp->hostSyncParameter, value != 0);
            break;
        case Action::transport:
            transport.playing = value != 0;
            break;
        case Action::locate:
            transport.ppq = value;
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

bool PlayerScriptRunner::changeSwitch (PluginParameter* parameter, bool on)
{
    const bool was = parameter->getValue() >= 0.5f;
    setSwitch (parameter, on);
    return was != on;
}

void PlayerScriptRunner::follow (const juce::MidiMessage& message)
{
    // A key is down when the last note message of it was a note-on.
    const int c = message.getChannel() - 1;
    if (!juce::isPositiveAndBelow (c, PlayerScript::numChannels) || !message.isNoteOnOrOff())
        return;
    keysDown[(size_t) c].set ((size_t) message.getNoteNumber(), message.isNoteOn());
}

bool PlayerScriptRunner::render (int length, const juce::MidiBuffer& midi, bool bypassedByHost)
{
    const bool bypassed = bypassedByHost || p.bypass->getValue() >= 0.5f;
    if (followingKeys)
        heldKeys.beforeBlock (p.synth);
    // While the sound loads the processor keeps what the player sends, and the first block
    // after plays it before its own: the arpeggiator's keys follow it then.
    juce::MidiBuffer played;
    const bool loading = p.isSoundLoading();
    const bool playsWhatWaited = !loading && !playedWhileLoading.isEmpty();
    if (loading)
    {
        // At one time, so that they stay in the order they came.
        for (const auto metadata : midi)
            playedWhileLoading.addEvent (metadata.getMessage(), 0);
    }
    else
    {
        played.swapWith (playedWhileLoading);
        played.addEvents (midi, 0, -1, 0);
    }
    juce::MidiBuffer reached;
    const bool finite = renderBlock (p, length, midi, bypassedByHost, lastPeak, &reached);
    // Where no stage changes the notes, the keys struck while the sound loaded reach the
    // synthesiser as the player struck them: they are held keys from this block on.
    const bool notesPassUnchanged =
        !p.arp->enabled.load() && !p.cmd->on.load() && !p.cmd->strumOnParam->isOn();
    if (followingKeys)
        heldKeys.afterBlock (played, playsWhatWaited && notesPassUnchanged ? played : reached, bypassed);
    transport.advance (length, sampleRate);
    allFinite = allFinite && finite;
    return finite;
}

bool PlayerScriptRunner::renderUntilSilent (double maxSeconds)
{
    for (int rendered = 0; rendered < samplesOf (maxSeconds, sampleRate); rendered += blockSize)
    {
        if (!anyVoiceActive (p.synth))
            return true;
        render (blockSize, {}, false);
    }
    return !anyVoiceActive (p.synth);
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
