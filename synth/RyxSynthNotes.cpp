// RyxSynth's note handling and voice allocation. Audio thread, under the synthesiser lock.
#include "synth/RyxSynth.h"
#include "synth/RyxVoice.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float maxWheelValue = 16383.0f;
constexpr int centredPitchWheel = 8192;
constexpr int modWheelController = 1;
constexpr int resetAllControllers = 121;

constexpr int numMidiChannels = 16;

/** The voice sounds for this key: the note it started with, or the one mono play moved it to. */
int keyNote (const juce::SynthesiserVoice* voice)
{
    return static_cast<const RyxVoice*> (voice)->getKeyNote();
}

bool playsNote (const juce::SynthesiserVoice& voice, int note, int channel)
{
    return keyNote (&voice) == note && voice.isPlayingChannel (channel);
}
} // namespace

void RyxSynth::noteStarted (int note, float velocity, int channel) noexcept
{
    heldNotes.push (note, velocity, channel);
    lastNote = note;
}

RyxVoice* RyxSynth::firstActiveVoice() const
{
    for (auto* v : voices)
        if (v->isVoiceActive())
            return static_cast<RyxVoice*> (v);
    return nullptr;
}

void RyxSynth::addStartedVoice (RyxVoice* voice)
{
    // One entry per voice, so a fixed list of 32 always has room.
    removeStartedVoice (voice);
    startedVoices[(size_t) numStartedVoices++] = voice;
    newestStartedVoice = voice;
}

void RyxSynth::removeStartedVoice (RyxVoice* voice)
{
    const auto end = startedVoices.begin() + numStartedVoices;
    const auto kept = std::remove (startedVoices.begin(), end, voice);
    numStartedVoices = (int) (kept - startedVoices.begin());
    newestStartedVoice = numStartedVoices > 0 ? startedVoices[(size_t) numStartedVoices - 1] : nullptr;
}

//==================================================================================================
void RyxSynth::noteOn (int channel, int note, float velocity)
{
    const juce::ScopedLock sl (lock);

    if (monoMode)
        if (auto* voice = firstActiveVoice())
        {
            monoNoteOn (*voice, channel, note, velocity);
            return;
        }

    // Another key held: in poly legato the new voice takes over. A key is one entry, so a key
    // struck again alone is no second key.
    const bool anotherKeyHeld = heldNotes.size() > (heldNotes.contains (note, channel) ? 1 : 0);

    if (noteOptim && !monoMode && voiceLimit >= 2)
        for (auto* v : voices)
            if (playsNote (*v, note, channel))
                static_cast<RyxVoice*> (v)->beginSameNoteFade();

    // A mono voice starting afresh: no sostenuto pedal has caught it yet.
    if (monoMode)
        monoSostenutoChannels.clear();

    RyxVoice* started = nullptr;
    for (auto* s : sounds)
    {
        if (!s->appliesToNote (note) || !s->appliesToChannel (channel))
            continue;

        for (auto* v : voices)
            if (playsNote (*v, note, channel))
                stopVoice (v, 1.0f, true);

        auto* voice = static_cast<RyxVoice*> (findFreeVoice (s, channel, note, isNoteStealingEnabled()));
        if (voice == nullptr)
            continue;

        startVoice (voice, s, channel, note, velocity);
        for (auto* v : voices)
            if (v != voice && static_cast<RyxVoice*> (v)->sameNoteFadePending)
                removeStartedVoice (static_cast<RyxVoice*> (v));
        addStartedVoice (voice);
        started = voice;
    }

    if (!monoMode && started != nullptr && legatoMode && anotherKeyHeld)
        legatoHandover (*started);
}

void RyxSynth::monoNoteOn (RyxVoice& voice, int channel, int note, float velocity)
{
    const bool retrigger = !legatoMode || voice.released;
    const auto glideMs = glideTimeMs != 0.0f && (alwaysGlide || !heldNotes.isEmpty()) ? glideTimeMs : 0.0f;
    voice.playNote (note, retrigger, glideMs, velocity);
    takeKey (voice, note, channel);
    noteStarted (note, velocity, channel);

    numStartedVoices = 0;
    addStartedVoice (&voice);
}

void RyxSynth::takeKey (RyxVoice& voice, int note, int channel)
{
    // A key that is down holds the voice, so a pedal's release leaves it sounding; the pedals
    // that hold it are those of the key's channel.
    voice.moveToKey (note, channel);
    voice.setKeyDown (true);
    voice.setSustainPedalDown (isSustainPedalDown (channel));
    voice.setSostenutoPedalDown (monoSostenutoChannels.contains (channel));
}

void RyxSynth::legatoHandover (RyxVoice& started)
{
    // From the voices whose keys are held, never from a released tail, which would leave the new
    // note in a release; the last in the list is copied last and wins. With none, the note
    // starts with its own attack.
    for (auto* v : voices)
        if (auto* held = static_cast<RyxVoice*> (v); held != &started && held->holdsItsKey())
        {
            started.takeOverModulatorsFrom (*held);
            started.handoverFadeIn = true;
        }
}

void RyxSynth::noteOff (int channel, int note, float velocity, bool allowTailOff)
{
    const juce::ScopedLock sl (lock);

    const bool wasNewest =
        !heldNotes.isEmpty() && heldNotes.newest().note == note && heldNotes.newest().channel == channel;
    heldNotes.remove (note, channel);

    if (monoMode)
    {
        monoNoteOff (wasNewest, velocity, allowTailOff);
        return;
    }

    for (int i = voices.size(); --i >= 0;)
        if (playsNote (*voices.getUnchecked (i), note, channel))
            removeStartedVoice (static_cast<RyxVoice*> (voices.getUnchecked (i)));
    releaseKey (channel, note, velocity, allowTailOff);
}

void RyxSynth::releaseKey (int channel, int note, float velocity, bool allowTailOff)
{
    // As the framework's note-off, but a voice that mono play moved to another key (and that
    // mono's end left sounding) answers to that key.
    for (auto* v : voices)
        if (playsNote (*v, note, channel))
        {
            v->setKeyDown (false);
            if (!(v->isSustainPedalDown() || v->isSostenutoPedalDown()))
                stopVoice (v, velocity, allowTailOff);
        }
}

void RyxSynth::monoNoteOff (bool wasNewest, float velocity, bool allowTailOff)
{
    if (!heldNotes.isEmpty())
    {
        if (wasNewest)
            if (auto* voice = firstActiveVoice())
                moveBack (*voice);
        return;
    }

    // The framework's note-off for each sounding voice's own note: key up, and stopped unless
    // a pedal holds it.
    for (auto* v : voices)
        if (v->isVoiceActive())
        {
            v->setKeyDown (false);
            if (!(v->isSustainPedalDown() || v->isSostenutoPedalDown()))
                stopVoice (v, velocity, allowTailOff);
        }
}

void RyxSynth::moveBack (RyxVoice& voice)
{
    // Back to the newest key still held, played with the velocity it was struck with.
    const auto& back = heldNotes.newest();
    voice.playNote (back.note, !legatoMode, glideTimeMs, back.velocity);
    takeKey (voice, back.note, back.channel);
}

void RyxSynth::allNotesOff (int channel, bool allowTailOff)
{
    // Held under the lock as a whole: the state reader calls this from another thread. Unlike
    // the framework's, it leaves every channel's pedals as the player holds them: the keys
    // struck after it still follow the pedal that is down.
    const juce::ScopedLock sl (lock);
    heldNotes.removeChannel (channel);

    // In mono play a key still held on another channel sounds on: the voice goes back to the
    // newest, as when the key it sounded was released.
    if (monoMode && channel > 0 && !heldNotes.isEmpty())
        if (auto* voice = firstActiveVoice(); voice != nullptr && voice->isPlayingChannel (channel))
            moveBack (*voice);

    for (auto* v : voices)
        if (channel <= 0 || v->isPlayingChannel (channel))
            v->stopNote (1.0f, allowTailOff);
}

void RyxSynth::handleSustainPedal (int channel, bool isDown)
{
    const juce::ScopedLock sl (lock);
    sustainPedalChannels.set (channel, isDown);
    Synthesiser::handleSustainPedal (channel, isDown);
}

bool RyxSynth::isSustainPedalDown (int channel) const noexcept
{
    return sustainPedalChannels.contains (channel);
}

void RyxSynth::handleAftertouch (int channel, int note, int value)
{
    // As the framework's, for the key each voice sounds for.
    const juce::ScopedLock sl (lock);
    for (auto* v : voices)
        if (keyNote (v) == note && (channel <= 0 || v->isPlayingChannel (channel)))
            v->aftertouchChanged (value);
}

//==================================================================================================
juce::SynthesiserVoice* RyxSynth::findFreeVoice (juce::SynthesiserSound* s, int channel, int note,
                                                 bool stealIfNoneAvailable) const
{
    const juce::ScopedLock sl (lock);
    const int searched = juce::jmin (monoMode ? 1 : voiceLimit, voices.size());
    for (int i = 0; i < searched; ++i)
    {
        auto* v = voices.getUnchecked (i);
        if (!v->isVoiceActive() && v->canPlaySound (s))
            return v;
    }
    return stealIfNoneAvailable ? findVoiceToSteal (s, channel, note) : nullptr;
}

juce::SynthesiserVoice* RyxSynth::findVoiceToSteal (juce::SynthesiserSound* s, int, int note) const
{
    const juce::ScopedLock sl (lock);
    const int searched = juce::jmin (monoMode ? 2 : voiceLimit, voices.size());

    // Candidates oldest first (a fixed array: no allocation on the audio thread).
    std::array<juce::SynthesiserVoice*, maxVoices> candidates{};
    int count = 0;
    juce::SynthesiserVoice *low = nullptr, *top = nullptr;

    for (int i = 0; i < searched; ++i)
    {
        auto* v = voices.getUnchecked (i);
        if (!v->canPlaySound (s))
            continue;

        int at = count;
        for (int j = 0; j < count; ++j)
            if (v->wasStartedBefore (*candidates[(size_t) j]))
            {
                at = j;
                break;
            }
        for (int j = count; j > at; --j)
            candidates[(size_t) j] = candidates[(size_t) (j - 1)];
        candidates[(size_t) at] = v;
        ++count;

        if (v->isPlayingButReleased())
            continue;
        const auto playing = keyNote (v);
        if (low == nullptr || playing < keyNote (low))
            low = v;
        if (top == nullptr || playing > keyNote (top))
            top = v;
    }

    if (count == 0)
        return nullptr;
    if (top == low)
        top = nullptr;

    auto matches = [&] (int rule, const juce::SynthesiserVoice* v) {
        if (rule == 0)
            return keyNote (v) == note;
        if (v == low || v == top)
            return false;
        if (rule == 1)
            return v->isPlayingButReleased();
        return rule == 3 || !v->isKeyDown();
    };

    // The first rule any candidate meets picks the oldest candidate meeting it: the same note;
    // else an unprotected voice that is released; one whose key is up; any unprotected one.
    for (int rule = 0; rule < 4; ++rule)
        for (int j = 0; j < count; ++j)
            if (matches (rule, candidates[(size_t) j]))
                return candidates[(size_t) j];

    return candidates[0];
}

//==================================================================================================
void RyxSynth::handlePitchWheel (int channel, int wheelValue)
{
    Synthesiser::handlePitchWheel (channel, wheelValue);

    const auto position = (float) wheelValue / maxWheelValue;
    pitchWheelPosition = position;
    startPitchWheel (2.0f * position - 1.0f);
}

void RyxSynth::startPitchWheel (float w)
{
    const auto semitones = (float) parameters.bendRange->getPlainValue();
    pitchBendRatio.setTarget (std::exp2 (w * semitones / 12.0f));
    pitchBendSource.rampTo (w, wheelSourceRampLength);
}

void RyxSynth::handleController (int channel, int controllerNumber, int controllerValue)
{
    Synthesiser::handleController (channel, controllerNumber, controllerValue);
    if (controllerNumber == modWheelController)
        moveModWheel (channel, controllerValue);
    else if (controllerNumber == resetAllControllers)
        resetControllers (channel);
}

void RyxSynth::moveModWheel (int channel, int controllerValue)
{
    if (juce::isPositiveAndNotGreaterThan (channel, (int) lastModWheelValues.size()))
        lastModWheelValues[(size_t) channel - 1] = controllerValue;

    const auto value = (float) controllerValue / 127.0f;
    modWheelPosition = value;
    modWheelSource.rampTo (value, wheelSourceRampLength);
}

void RyxSynth::resetControllers (int channel)
{
    if (!juce::isPositiveAndNotGreaterThan (channel, (int) lastModWheelValues.size()))
        return;
    const juce::ScopedLock sl (lock);

    // The wheels are the instrument's, whichever channel moved them last: a channel whose own
    // wheel rests already leaves them where another channel put them.
    const auto index = (size_t) channel - 1;
    if (lastPitchWheelValues[index] != centredPitchWheel)
    {
        lastPitchWheelValues[index] = centredPitchWheel;
        handlePitchWheel (channel, centredPitchWheel);
    }
    if (lastModWheelValues[index] != 0)
        moveModWheel (channel, 0);

    handleChannelPressure (channel, 0);
    for (auto* v : voices)
        if (v->isPlayingChannel (channel))
            v->aftertouchChanged (0);

    handleSustainPedal (channel, false);
    handleSostenutoPedal (channel, false);
}

void RyxSynth::handleSostenutoPedal (int channel, bool isDown)
{
    // The framework's release stops every voice the pedal caught, even one whose key is down.
    const juce::ScopedLock sl (lock);
    monoSostenutoChannels.set (channel, false);
    for (auto* v : voices)
    {
        if (!v->isPlayingChannel (channel))
            continue;
        if (isDown)
        {
            v->setSostenutoPedalDown (true);
            // The mono voice keeps the hold when it moves away and back to a key of this channel.
            if (monoMode && v->isVoiceActive())
                monoSostenutoChannels.set (channel, true);
        }
        else if (v->isSostenutoPedalDown())
        {
            v->setSostenutoPedalDown (false);
            if (!(v->isKeyDown() || v->isSustainPedalDown()))
                stopVoice (v, 1.0f, true);
        }
    }
}

void RyxSynth::takePendingWheels()
{
    const auto none = std::numeric_limits<float>::quiet_NaN();
    if (const auto w = pendingPitchWheel.exchange (none); !std::isnan (w))
        startPitchWheel (w);
    if (const auto v = pendingModWheel.exchange (none); !std::isnan (v))
        modWheelSource.rampTo (v, wheelSourceRampLength);
}

void RyxSynth::endNotesWithoutRendering (const juce::MidiBuffer& midi)
{
    const juce::ScopedLock sl (lock);

    // Everything but a new note: the wheels, pedals and pressures a held note follows stand
    // where the player left them when the bypass ends.
    for (const auto metadata : midi)
    {
        const auto m = metadata.getMessage();
        if (m.isNoteOn())
            continue;
        if (m.isAllNotesOff() || m.isAllSoundOff())
            allNotesOff (m.getChannel(), false);
        else
            handleMidiEvent (m);
    }

    for (auto* v : voices)
        if (v->isVoiceActive() && !v->isKeyDown() && !v->isSustainPedalDown() && !v->isSostenutoPedalDown())
            stopVoice (v, 1.0f, false);
}
