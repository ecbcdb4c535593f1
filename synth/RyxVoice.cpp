#include "synth/RyxVoice.h"

#include "synth/RyxSound.h"
#include "synth/RyxSynth.h"

namespace
{
constexpr const char* holdSettingKey = "ADSRhold";
/** The envelopes' hold from the settings file, in ms: limited to ten seconds. */
constexpr int maxHoldMs = 10000;

/** The envelope parameters a voice follows while it plays: Attack, Decay, Release, Sustain, Curve. */
template <typename Fn>
void forEachFollowedParameter (const VoiceModulators& modulators, Fn&& fn)
{
    for (int k = 0; k < VoiceModulators::numEnvelopes; ++k)
    {
        const auto& s = modulators.sectionOf (k);
        for (auto* p : {s.attack, s.decay, s.release, static_cast<FloatParameterMod*> (s.sustain), s.curve})
            fn (*p);
    }
}
} // namespace

RyxVoice::RyxVoice (RyxSynth& synthesiser, const juce::PropertySet& settings)
    : synth (synthesiser), parameters (synthesiser.getParameters()), oscillators (synthesiser, settings),
      filters (synthesiser),
      modulators (synthesiser,
                  (float) juce::jlimit (0, maxHoldMs, settings.getIntValue (holdSettingKey, 0)) * 0.001f),
      modMatrix (synthesiser.modMatrixTree.get(), false),
      macroMatrix (synthesiser.macroMatrixTree.get(), false)
{
    // The registration order is the order of the matrices' source and destination lists.
    for (auto* d : {&volumeAll, &pitchCoarseAll, &pitchFineAll})
    {
        d->alwaysModulated = true;
        modMatrix.addDestination (d);
        macroMatrix.addDestination (d);
    }

    if (parameters.allParameters != nullptr)
        RyxModulationMatrix::addParameters (*parameters.allParameters, modMatrix, macroMatrix, false);
    modulators.registerSources (modMatrix);

    for (auto* s : {&synth.modWheelSource, &synth.pitchBendSource})
        modMatrix.addSource (s);
    for (auto* s : {&synth.modWheelSource, &synth.pitchBendSource})
        macroMatrix.addSource (s);

    for (auto* s : {&keytrackSource, &velocitySource, &afterTouchSource, &channelPressureSource})
        modMatrix.addSource (s);

    for (auto* s : parameters.externalSources)
        modMatrix.addSource (s);
    for (auto* s : parameters.externalSources)
        macroMatrix.addSource (s);

    macroMatrix.rebuildConnections();
    modMatrix.rebuildConnections();

    forEachFollowedParameter (modulators, [this] (PluginParameter& p) { p.addListener (this); });
}

RyxVoice::~RyxVoice()
{
    forEachFollowedParameter (modulators, [this] (PluginParameter& p) { p.removeListener (this); });
}

bool RyxVoice::canPlaySound (juce::SynthesiserSound* s)
{
    return dynamic_cast<RyxSound*> (s) != nullptr;
}

void RyxVoice::ensureBufferSize (int numSamples)
{
    buffers.ensureSize (numSamples);
}

void RyxVoice::prepare (double sampleRate, int maximumBlockSize)
{
    blockSize = maximumBlockSize;
    ensureBufferSize (maximumBlockSize);
    modulators.prepare (sampleRate, maximumBlockSize);
    for (auto* matrix : {&modMatrix, &macroMatrix})
        matrix->prepare (sampleRate, maximumBlockSize);
    for (int i = 0; i < VoiceOscillators::numWavetables; ++i)
        getWavetableEngine (i).ensureBufferSize (maximumBlockSize);
    for (int i = 0; i < VoiceOscillators::numSamplers; ++i)
        getSamplerEngine (i).ensureBufferSize (maximumBlockSize);
}

void RyxVoice::parameterChanged (PluginParameter* parameter, double, double)
{
    const auto k = modulators.envelopeFollowing (parameter);
    if (k >= 0)
        envelopeSettingsPending.fetch_or (1u << k, std::memory_order_release);
}

//==================================================================================================
void RyxVoice::startNote (int note, float velocity, juce::SynthesiserSound* sound, int)
{
    if (!canPlaySound (sound))
        return;

    sameNoteFadePending = false;
    released = false;
    movedKeyNote = -1;
    movedKeyChannel = 0;

    // The key is held from the moment it is struck, also when its note waits for a stolen note's
    // fade: a release during the fade finds it.
    const auto fromNote = synth.lastNote >= 0 ? synth.lastNote : note;
    const bool glide = synth.glideTimeMs != 0.0f && (synth.alwaysGlide || !synth.heldNotes.isEmpty());
    synth.noteStarted (note, velocity, getKeyChannel());

    // The old note is still fading out: this one starts where the fade ends.
    if (stealFadePending)
    {
        deferredNote = note;
        deferredVelocity = velocity;
        deferredFromNote = fromNote;
        deferredGlide = glide;
        return;
    }
    beginNote (note, velocity, fromNote, glide);
}

void RyxVoice::beginNote (int note, float velocity, int fromNote, bool glide)
{
    unsoundedPitchFrom = glide ? fromNote : note;
    noteUnsounded = true;

    const auto sampleRate = (float) getSampleRate();
    fadeLength = juce::roundToInt (fadeMs * 0.001f * sampleRate);
    fadeInCounter = 0;

    const auto drift = parameters.pitchDrift->getValue();
    const auto glideSamples = (int) (synth.glideTimeMs * 0.001f * sampleRate);
    oscillators.startNote (note, glide, fromNote, glideSamples, velocity, drift, blockSize, sampleRate);

    restartNoteState (note, velocity, sampleRate);
    retriggerModulators (0, velocity);
}

void RyxVoice::restartNoteState (int note, float velocity, float sampleRate)
{
    filters.startNote (note, sampleRate);
    oscillators.updateFmFilters (sampleRate);

    keytrackSource.jumpTo ((float) (note - parameters.keytrackCenter->getIntValue()) / keytrackSpan);
    velocitySource.jumpTo (velocity);

    for (auto* matrix : {&modMatrix, &macroMatrix})
    {
        matrix->prepare (sampleRate, blockSize);
        matrix->clearDestinations (0, blockSize);
    }
}

void RyxVoice::stopNote (float velocity, bool allowTailOff)
{
    if (!isVoiceActive())
        return;

    monoFadePending = false;
    if (allowTailOff)
    {
        released = true; // the envelopes release at the next block
        return;
    }

    // A sounding note that is taken away fades out first; the framework's steal passes 0.
    stealFadePending = velocity != 1.0f && modulators.getEnvelope (VoiceModulators::ampEnv).isRunning();
    fadeOutRemaining = fadeLength;
    if (stealFadePending)
        return;

    released = false;
    noteUnsounded = false;
    movedKeyNote = -1;
    movedKeyChannel = 0;
    clearCurrentNote();
    oscillators.releaseTables();
}

void RyxVoice::moveToKey (int note, int channel) noexcept
{
    movedKeyNote = note;
    movedKeyChannel = channel;
}

int RyxVoice::getKeyChannel() const noexcept
{
    if (movedKeyChannel > 0)
        return isVoiceActive() ? movedKeyChannel : 0;
    // The framework keeps the channel a note started on to itself.
    for (int channel = 1; channel <= 16; ++channel)
        if (SynthesiserVoice::isPlayingChannel (channel))
            return channel;
    return 0;
}

int RyxVoice::getHeadingNote() const
{
    if (!isVoiceActive())
        return -1;
    if (monoFadePending || (stealFadePending && !released))
        return deferredNote;
    const auto heading = oscillators.getHeadingNote();
    return heading >= 0 ? heading : getKeyNote();
}

bool RyxVoice::isPlayingChannel (int midiChannel) const
{
    if (movedKeyChannel > 0)
        return isVoiceActive() && movedKeyChannel == midiChannel;
    return SynthesiserVoice::isPlayingChannel (midiChannel);
}

void RyxVoice::playNote (int note, bool retrigger, float glideMs, float velocity)
{
    if (!canPlaySound (getCurrentlyPlayingSound().get()))
        return;

    // A voice in its release, or waiting on its fade to retrigger, retriggers whichever key it
    // moves to: moved legato, it would glide on inside the release, silent while keys are held.
    if (synth.monoMode && (released || monoFadePending))
        retrigger = true;

    if (synth.monoMode && stealFadePending)
    {
        // A stolen note still fades out: the note that starts where it ends is this key's,
        // gliding as a later key's move would from where that note would have started (or, when
        // none was to start, from the fading one).
        auto from = deferredGlide ? deferredFromNote : deferredNote;
        if (released)
        {
            const auto fading = oscillators.getHeadingNote();
            from = fading >= 0 ? fading : note;
        }
        deferredNote = note;
        deferredVelocity = velocity;
        deferredFromNote = from;
        deferredGlide = glideMs != 0.0f;
        released = monoFadePending = false;
        return;
    }

    if (!retrigger && noteUnsounded)
    {
        // Nothing of the note has sounded yet: it starts on this key, with its velocity, gliding
        // from where the note would have started, as a later key's move would.
        beginNote (note, velocity, unsoundedPitchFrom, glideMs != 0.0f);
        return;
    }

    if (synth.monoMode && retrigger && modulators.getEnvelope (VoiceModulators::ampEnv).isRunning())
    {
        // A second deferral during the fade only replaces what is stored.
        deferredNote = note;
        deferredGlideMs = glideMs;
        deferredRetrigger = retrigger;
        deferredVelocity = velocity;
        if (!monoFadePending)
        {
            fadeOutRemaining = fadeLength;
            monoFadePending = true;
        }
        return;
    }

    monoFadePending = false;
    if (retrigger)
        retriggerModulators (0, velocity);
    if (synth.monoMode)
        released = false;

    const auto sampleRate = getSampleRate();
    const auto glideSamples = (int) ((double) (glideMs * 0.001f) * sampleRate);
    oscillators.moveToNote (note, glideSamples, retrigger);
    if (retrigger)
        restartNoteState (note, velocity, (float) sampleRate);
}

void RyxVoice::retriggerModulators (int sampleIndex, float velocity)
{
    modulators.retrigger (sampleIndex, velocity, getSampleRate(), retriggerPending);

    // A retriggering LFO restarts in every sounding voice; a free one continues from the phase
    // the synthesiser keeps for it.
    for (int i = 0; i < VoiceModulators::numLfos; ++i)
    {
        if (parameters.lfos[(size_t) i].retrig->isOn())
        {
            for (int v = 0; v < synth.getNumVoices(); ++v)
                if (auto* voice = synth.getRyxVoice (v); voice->isVoiceActive())
                    voice->modulators.restartLfo (i, 0.0f, true);
        }
        else
        {
            modulators.restartLfo (i, synth.sharedLfoPhases[(size_t) i] * (float) LFOGenerator::tableSize,
                                   false);
        }
    }

    oscillators.retriggerVelocity (velocity);
    filters.setVelocity (velocity);
    retriggerPending = true;
    retriggerVelocity = velocity;
}

void RyxVoice::beginSameNoteFade()
{
    sameNoteFadePending = true;
    fadeOutRemaining = fadeLength;
}

void RyxVoice::takeOverModulatorsFrom (const RyxVoice& other)
{
    modulators.copyStateFrom (other.modulators);
    // The first block's repeated re-trigger would start the taken-over envelopes again.
    retriggerPending = false;
}

void RyxVoice::aftertouchChanged (int value)
{
    afterTouchSource.rampTo ((float) value / 127.0f, pressureRampLength);
}

void RyxVoice::channelPressureChanged (int value)
{
    channelPressureSource.rampTo ((float) value / 127.0f, pressureRampLength);
}

//==================================================================================================
void RyxVoice::renderNextBlock (juce::AudioBuffer<float>& output, int s0, int n)
{
    if (!isVoiceActive())
        return;

    // A fade that ends inside the block splits it there, so the deferred note (or the stop)
    // happens at the exact sample.
    if (!insideSplitRender && fadeOutPending() && fadeOutRemaining > 0)
    {
        insideSplitRender = true;
        const auto h = juce::jmin (fadeOutRemaining, n);
        renderNextBlock (output, s0, h);
        if (n - h >= 1)
            renderNextBlock (output, s0 + h, n - h);
        insideSplitRender = false;
        return;
    }

    renderSources (s0, n);
    filters.render (buffers, n);
    finishRender (output, s0, n);
}

bool RyxVoice::canRenderWithAnother() const noexcept
{
    // A fade's end may start another note, which touches other voices: such a voice renders alone.
    return isVoiceActive() && !fadeOutPending() && !insideSplitRender;
}

void RyxVoice::renderTwo (RyxVoice& a, RyxVoice& b, juce::AudioBuffer<float>& output, int s0, int n)
{
    jassert (a.canRenderWithAnother() && b.canRenderWithAnother());
    a.renderSources (s0, n);
    b.renderSources (s0, n);
    VoiceFilters::renderTwo (a.filters, a.buffers, b.filters, b.buffers, n);
    a.finishRender (output, s0, n);
    b.finishRender (output, s0, n);
}

void RyxVoice::renderFour (const std::array<RyxVoice*, 4>& voices, juce::AudioBuffer<float>& output, int s0,
                           int n)
{
    std::array<VoiceFilters*, 4> filters{};
    std::array<VoiceBuffers*, 4> buffers{};
    for (size_t v = 0; v < 4; ++v)
    {
        jassert (voices[v]->canRenderWithAnother());
        voices[v]->renderSources (s0, n);
        filters[v] = &voices[v]->filters;
        buffers[v] = &voices[v]->buffers;
    }
    VoiceFilters::renderFour (filters, buffers, n);
    for (auto* voice : voices)
        voice->finishRender (output, s0, n);
}

void RyxVoice::renderSources (int s0, int n)
{
    const bool isNewestVoice = getKeyNote() == synth.lastNote;
    ensureBufferSize (s0 + n);
    buffers.mix.clear (0, n);

    runModulators (s0, n, isNewestVoice);

    for (auto* b : {&buffers.filter1Input, &buffers.filter2Input, &buffers.bypass})
        b->clear (0, n);
    buffers.fmSource.clear();

    oscillators.render (buffers, writeVoicePitch (s0, n), s0, n);
    noteUnsounded = false;
    filters.takeControls (buffers, s0, n);
}

void RyxVoice::finishRender (juce::AudioBuffer<float>& output, int s0, int n)
{
    if (n >= 1 && !buffers.bypass.hasBeenCleared())
        for (int ch = 0; ch < 2; ++ch)
            buffers.mix.addFrom (ch, 0, buffers.bypass, ch, 0, n);

    applyVolume (s0, n);
    const auto* amplitude = modulators.getEnvelope (VoiceModulators::ampEnv).getComputedValues();
    for (int ch = 0; ch < 2; ++ch)
        VectorOps::multiply (buffers.mix.getWritePointer (ch), amplitude, n);
    if (handoverFadeIn)
        applyHandoverFadeIn (n);

    writeOutput (output, s0, n);
}

void RyxVoice::runModulators (int s0, int n, bool isNewestVoice)
{
    if (const auto pending = envelopeSettingsPending.exchange (0, std::memory_order_acquire))
        for (int k = 0; k < VoiceModulators::numEnvelopes; ++k)
            if ((pending >> k) & 1u)
                modulators.updateEnvelopeSettings (k, false, 0, retriggerPending);
    if (released)
        modulators.releaseEnvelopes();
    modulators.computeEnvelopes (s0, n, buffers.filterEnv);
    modulators.updateForBlock();

    modMatrix.clearDestinations (s0, n);
    macroMatrix.clearDestinations (s0, n);
    if (!modulators.needsPerSampleMode())
    {
        modMatrix.applyConnections (s0, n, isNewestVoice);
        macroMatrix.applyConnections (s0, n, isNewestVoice);
    }
    else
    {
        // A modulated LFO or G-Env setting takes effect from the next sample.
        for (int k = 0; k < n; ++k)
        {
            macroMatrix.applyConnections (s0 + k, 1, isNewestVoice);
            modMatrix.applyConnections (s0 + k, 1, isNewestVoice);
            modulators.refreshAtSample (s0 + k, k == 0);
        }
    }

    if (retriggerPending)
    {
        retriggerModulators (s0, retriggerVelocity);
        retriggerPending = false;
        modulators.computeEnvelopes (s0, n, buffers.filterEnv);
    }
}

const float* RyxVoice::writeVoicePitch (int s0, int n)
{
    // "Pitch Coarse All" is this voice's own destination, cleared every block: the sum can take
    // its place.
    auto* pitch = pitchCoarseAll.modulationBuffer.getWritePointer (0);
    if (pitchFineAll.isModulated())
        VectorOps::multiplyAdd (pitch + s0, pitchFineAll.modulationBuffer.getReadPointer (0, s0),
                                fineToCoarse, n);
    return pitch;
}

void RyxVoice::applyVolume (int s0, int n)
{
    // Without connections "Volume All" holds zeros: a gain of 1.
    if (volumeAll.numConnections.load (std::memory_order_relaxed) < 1)
        return;

    auto* volume = buffers.scratch.getWritePointer (0);
    VectorOps::copy (volume, volumeAll.modulationBuffer.getReadPointer (0, s0), n);
    VectorOps::addScalar (volume, 1.0f, n);
    VectorOps::clip (volume, volume, 0.0f, maxVolume, n);
    for (int ch = 0; ch < 2; ++ch)
        VectorOps::multiply (buffers.mix.getWritePointer (ch), volume, n);
}

void RyxVoice::applyHandoverFadeIn (int n)
{
    const auto length = fadeLength;
    if (length < 1)
    {
        handoverFadeIn = false;
        fadeInCounter = 0;
        return;
    }

    const auto done = juce::jmin (length - fadeInCounter, n);
    const auto g0 = (float) fadeInCounter / (float) length;
    const auto g1 = (float) (fadeInCounter + done) / (float) length;
    if (g0 == g1)
    {
        if (g0 == 0.0f)
            buffers.mix.clear (0, n);
        else if (g0 != 1.0f)
            buffers.mix.applyGain (0, n, g0);
    }
    else if (n >= 1 && !buffers.mix.hasBeenCleared())
    {
        // The ramp spans the whole block, reaching g1 at its end.
        for (int ch = 0; ch < 2; ++ch)
            buffers.mix.applyGainRamp (ch, 0, n, g0, g1);
    }

    fadeInCounter += done;
    if (fadeInCounter >= length)
    {
        handoverFadeIn = false;
        fadeInCounter = 0;
    }
}

void RyxVoice::writeOutput (juce::AudioBuffer<float>& output, int s0, int n)
{
    if (fadeOutPending() && fadeOutRemaining > 0)
    {
        const auto f = fadeOutRemaining;
        const auto length = (float) juce::jmax (fadeLength, 1);
        const auto g0 = (float) f / length;
        const auto g1 = (float) juce::jmax (f - n, 0) / length;
        const auto m = juce::jmin (f, n);
        for (int ch = 2; --ch >= 0;)
            output.addFromWithRamp (ch, s0, buffers.mix.getReadPointer (ch), m, g0, g1);

        fadeOutRemaining = juce::jmax (f - n, 0);
        if (fadeOutRemaining == 0)
            endFadeOut();
        return;
    }

    // A release that has finished ends the voice; this block (ending in silence) still sounds.
    if (released && !modulators.getEnvelope (VoiceModulators::ampEnv).isRunning())
        stopNote (0.0f, false);

    if (n >= 1 && !buffers.mix.hasBeenCleared())
        for (int ch = 2; --ch >= 0;)
            output.addFrom (ch, s0, buffers.mix, ch, 0, n);
}

void RyxVoice::endFadeOut()
{
    modulators.getEnvelope (VoiceModulators::ampEnv).stop();

    if (sameNoteFadePending)
    {
        sameNoteFadePending = false;
        stopNote (0.0f, false);
    }
    else if (stealFadePending)
    {
        stealFadePending = false;
        if (!released)
            beginNote (deferredNote, deferredVelocity, deferredFromNote, deferredGlide);
    }
    else
    {
        playNote (deferredNote, deferredRetrigger, deferredGlideMs, deferredVelocity);
    }
}
