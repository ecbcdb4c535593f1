/*
 * Tracks two MIDI streams key by key and compares them with what the synthesiser and the
 * arpeggiator hold at the end of a block. Keys::follow turns each message into per-channel,
 * per-note flags (down, sustained, caught) plus a strike stamp. beforeBlock counts the busy
 * voices, the block is processed, then afterBlock feeds the player's stream and the synthesiser's
 * stream. check then reads the voices in mono or poly form, and the arpeggiator's pressed notes.
 * checkPoly writes back into synthKeys, cutting keys whose voices may have been stolen, so check
 * is not const.
 */
#include "HeldKeyCheck.h"

#include "arp/ArpSequencer.h"
#include "chords/CMDProcessor.h"
#include "synth/RyxVoice.h"

namespace
{
// Standard MIDI controller numbers: 64 sustain, 66 sostenuto, 120 all sound off, 121 reset all
// controllers, 123 all notes off.
constexpr int sustainPedal = 64, sostenutoPedal = 66, allSoundOff = 120, resetAllControllers = 121,
              allNotesOff = 123;
constexpr int numChannels = 16;

juce::String keyName (int channel, int note)
{
    return "key " + juce::String (note) + "/ch" + juce::String (channel);
}

/** Not released, and its amplitude envelope neither in its release nor finished; or a fade is
    about to start the note it holds. */
bool sounds (const RyxVoice& v)
{
    const auto& amp = v.getModulators().getEnvelope (VoiceModulators::ampEnv);
    // A steal fade counts only while the voice is not released, and either fade only while
    // fadeOutRemaining still has samples to run.
    const bool waitsOnFade =
        (v.monoFadePending || (v.stealFadePending && !v.released)) && v.fadeOutRemaining > 0;
    return waitsOnFade || (!v.released && amp.isRunning() && !amp.isReleased());
}

juce::String describe (const RyxVoice& v)
{
    const auto& amp = v.getModulators().getEnvelope (VoiceModulators::ampEnv);
    return "note " + juce::String (v.getKeyNote()) + "/ch" + juce::String (v.getKeyChannel()) +
           " heading to " + juce::String (v.getHeadingNote()) + (v.released ? ", released" : "") +
           (amp.isRunning() ? (amp.isReleased() ? ", envelope in release" : "") : ", envelope finished") +
           (v.monoFadePending ? ", mono fade" : "") + (v.stealFadePending ? ", steal fade" : "");
}
} // namespace

HeldKeyCheck::HeldKeyCheck()
{
    reset();
}

void HeldKeyCheck::reset()
{
    synthKeys = {};
    playedKeys = {};
    busyVoices = notesStarted = 0;
}

void HeldKeyCheck::cutSynthKeys()
{
    synthKeys.cutAll();
}

void HeldKeyCheck::cutArpeggiatorKeys()
{
    playedKeys.cutAll();
}

void HeldKeyCheck::beforeBlock (const RyxSynth& synth)
{
    busyVoices = 0;
    // Voices at or past voiceLimit are left out, so busyVoices measures the same pool that
    // checkPoly compares against voiceLimit.
    for (int i = 0; i < juce::jmin (synth.voiceLimit, synth.getNumVoices()); ++i)
        busyVoices += synth.getRyxVoice (i)->isVoiceActive() ? 1 : 0;
}

void HeldKeyCheck::afterBlock (const juce::MidiBuffer& played, const juce::MidiBuffer& reachedSynth,
                               bool bypassed)
{
    for (const auto metadata : played)
        playedKeys.follow (metadata.getMessage(), true);

    // Reset every block, so the stealing bound only sees this block's note-ons. Under bypass,
    // note-offs and pedals still update synthKeys, but note-ons neither start keys nor count.
    notesStarted = 0;
    for (const auto metadata : reachedSynth)
    {
        const auto message = metadata.getMessage();
        synthKeys.follow (message, !bypassed);
        notesStarted += !bypassed && message.isNoteOn() ? 1 : 0;
    }
}

juce::String HeldKeyCheck::check (RyxAudioProcessor& p)
{
    auto fault = p.synth.monoMode ? checkMono (p.synth) : checkPoly (p.synth);
    // Chord memory and its strum (on even while chord memory is off) stand between the keys and
    // the arpeggiator.
    if (fault.isEmpty() && p.arp->enabled.load() && !p.cmd->on.load() && !p.cmd->strumOnParam->isOn())
        fault = checkArpeggiator (p);
    return fault;
}

juce::String HeldKeyCheck::checkMono (const RyxSynth& synth) const
{
    // Channel 0 means no key is down, since real channels run from 1 to 16.
    auto [channel, note] = synthKeys.newestDown();
    if (channel == 0)
    {
        // No key down: the last one sounds on while the sustain pedal holds it.
        std::tie (channel, note) = synthKeys.monoKey;
        // monoKey survives its key going up, and is checked only while that key stays marked
        // sustained.
        if (channel == 0 || !synthKeys.at (channel, note).sustained)
            return {};
    }

    const RyxVoice* voice = nullptr;
    // Only the first active voice in index order is examined in mono.
    for (int i = 0; i < synth.getNumVoices() && voice == nullptr; ++i)
        if (synth.getRyxVoice (i)->isVoiceActive())
            voice = synth.getRyxVoice (i);

    const auto key = keyName (channel, note);
    if (voice == nullptr)
        return key + " is held in mono play, and no voice sounds";
    // The heading note is compared rather than the key note, so a voice gliding to the held key
    // passes.
    if (!sounds (*voice) || voice->getHeadingNote() != note || voice->getKeyChannel() != channel)
        return key + " is held in mono play, and the voice is on " + describe (*voice);
    return {};
}

juce::String HeldKeyCheck::checkPoly (const RyxSynth& synth)
{
    // A note that found no free voice took one that sounds: its key is cut by design.
    const bool mayHaveStolen = busyVoices + notesStarted > synth.voiceLimit;

    for (int channel = 1; channel <= numChannels; ++channel)
        for (int note = 0; note < 128; ++note)
        {
            const auto& k = synthKeys.at (channel, note);
            if (!(k.down || k.sustained || k.caught))
                continue;

            const RyxVoice* voice = nullptr;
            for (int i = 0; i < synth.getNumVoices() && voice == nullptr; ++i)
                if (const auto* v = synth.getRyxVoice (i); v->isVoiceActive() && !v->released &&
                                                           v->getKeyNote() == note &&
                                                           v->isPlayingChannel (channel))
                    voice = v;

            // A cut key stays out of later checks until a note-on rewrites it in follow.
            if (voice == nullptr && mayHaveStolen)
                synthKeys.cut (channel, note);
            else if (voice == nullptr)
                return keyName (channel, note) + " is held, and no voice sounds it";
            else if (!sounds (*voice))
                return keyName (channel, note) + " is held, and its voice is silent: " + describe (*voice);
        }
    return {};
}

juce::String HeldKeyCheck::checkArpeggiator (const RyxAudioProcessor& p) const
{
    for (int channel = 1; channel <= numChannels; ++channel)
        for (int note = 0; note < 128; ++note)
        {
            const auto& k = playedKeys.at (channel, note);
            // Sostenuto's caught keys are not required of the arpeggiator, only keys down or held
            // by sustain.
            if ((k.down || k.sustained) &&
                !p.arp->pressedNotes.contains (ArpSequencer::keyOf (channel, note)))
                return keyName (channel, note) + " is held, and the arpeggiator does not hold it";
        }
    return {};
}

//==================================================================================================
void HeldKeyCheck::Keys::follow (const juce::MidiMessage& m, bool startsNotes)
{
    const int channel = m.getChannel();
    // getChannel gives 0 for messages without a channel, so those are ignored along with anything
    // outside 1 to 16.
    if (!juce::isPositiveAndNotGreaterThan (channel, numChannels))
        return;
    const auto c = (size_t) channel - 1;

    if (m.isNoteOn())
    {
        if (startsNotes)
            key (channel, m.getNoteNumber()) = {true, false, false, ++strikes};
    }
    else if (m.isNoteOff())
    {
        // A note-on of velocity 0 lands here, because isNoteOn rejects it by default. Only a key
        // still down changes, taking the channel's pedal state at that moment.
        auto& k = key (channel, m.getNoteNumber());
        if (k.down)
        {
            k.down = false;
            k.sustained = sustain[c];
        }
    }
    else if (m.isControllerOfType (sustainPedal))
    {
        // Values 64 to 127 count as down. Lifting the pedal frees every sustained key on the
        // channel.
        sustain[c] = m.getControllerValue() >= 64;
        if (!sustain[c])
            liftSustain (channel);
    }
    else if (m.isControllerOfType (sostenutoPedal))
    {
        sostenuto[c] = m.getControllerValue() >= 64;
        // Pressing catches what is held now; lifting clears every caught key on the channel.
        for (auto& k : keys[c])
            k.caught = sostenuto[c] && (k.down || k.sustained || k.caught);
    }
    else if (m.isControllerOfType (resetAllControllers))
    {
        sustain[c] = sostenuto[c] = false;
        liftSustain (channel);
        for (auto& k : keys[c])
            k.caught = false;
    }
    else if (m.isControllerOfType (allNotesOff) || m.isControllerOfType (allSoundOff))
    {
        cutChannel (channel);
    }

    // Updated after every message, so monoKey keeps the last newest key after all keys go up.
    if (const auto newest = newestDown(); newest.first != 0)
        monoKey = newest;
}

void HeldKeyCheck::Keys::liftSustain (int channel)
{
    for (auto& k : keys[(size_t) channel - 1])
        k.sustained = false;
}

void HeldKeyCheck::Keys::cut (int channel, int note)
{
    auto& k = key (channel, note);
    k.down = k.sustained = k.caught = false;
}

void HeldKeyCheck::Keys::cutChannel (int channel)
{
    for (int note = 0; note < 128; ++note)
        cut (channel, note);
}

void HeldKeyCheck::Keys::cutAll()
{
    for (int channel = 1; channel <= numChannels; ++channel)
        cutChannel (channel);
}

std::pair<int, int> HeldKeyCheck::Keys::newestDown() const
{
    std::pair<int, int> newest{0, 0};
    // Starting at 0 lets any real stamp, which is at least 1, win. Among equal stamps the first
    // channel and note scanned is kept.
    juce::int64 latest = 0;
    for (int channel = 1; channel <= numChannels; ++channel)
        for (int note = 0; note < 128; ++note)
            if (const auto& k = at (channel, note); k.down && k.struck > latest)
            {
                latest = k.struck;
                newest = {channel, note};
            }
    return newest;
}
