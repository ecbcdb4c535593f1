/*
 * Once per block, turns the synthesiser's parameters into the control data its voices read. Solo
 * and mute decide each slot's audibility, and write() renders every smoothed control into the
 * first channel of its own buffer in the synthesiser's block data. Each Ramp remembers the buffer
 * pointer, target and length that its last resting block left there, so a control that has settled
 * on an unchanged value is not written again. ensureBufferSize() must cover the block length
 * before update() or applyOutputGain() runs, and it resets that memory whenever the buffers grow.
 */
#include "synth/SynthBlockControls.h"

#include "platform/VectorOps.h"
#include "synth/filters/SynthFilterBank.h"

#include <cmath>

namespace
{
// Values at or below silentDb map to exactly 0 rather than a tiny gain; above it the usual dB
// conversion applies, e.g. -6 dB gives about 0.501 and 0 dB gives 1.
float linearGain (float db)
{
    return db > SynthBlockControls::silentDb
               ? juce::Decibels::decibelsToGain (db, SynthBlockControls::silentDb)
               : 0.0f;
}
} // namespace

void SynthBlockControls::write (Ramp& ramp, float value, int length, juce::AudioBuffer<float>& destination,
                                int n)
{
    auto& smoother = ramp.smoother;
    smoother.setTarget (value, length);
    // Read after setTarget, so a target that differs from where the smoother stands makes this
    // block a moving one.
    const bool resting = !smoother.isRamping();

    // Still resting on the value its buffer holds (not cleared or moved since): nothing to write.
    if (resting && ramp.written == destination.getReadPointer (0) && ramp.writtenValue == smoother.target &&
        ramp.writtenLength >= n && !destination.hasBeenCleared())
        return;

    smoother.render (destination.getWritePointer (0), n); // also marks the buffer as holding data
    ramp.written = destination.getReadPointer (0);
    ramp.writtenValue = smoother.target;
    // A moving ramp records length 0, so the next block always renders, because the buffer holds a
    // slope and not the settled value. A resting ramp records n, because a later, longer block
    // still needs its extra samples written: after 256 is recorded, a 512-sample block renders
    // again.
    ramp.writtenLength = resting ? n : 0;
}

SynthBlockControls::SynthBlockControls (RyxSynth& synthesiser)
    : synth (synthesiser), parameters (synthesiser.getParameters())
{
}

void SynthBlockControls::prepare (double, int maximumBlockSize)
{
    // The ramps count samples, not seconds: the rate does not matter here.
    ensureBufferSize (maximumBlockSize);
    // Every write here renders maximumBlockSize samples, so the buffers must already have been
    // grown by the line above.
    update (maximumBlockSize);
}

void SynthBlockControls::ensureBufferSize (int numSamples)
{
    // Only grows: a shorter block reuses the existing allocation.
    if (work.getNumSamples() >= numSamples)
        return;

    // Existing content is not kept, so the work channels hold nothing meaningful until the next
    // render.
    work.setSize (numWorkChannels, numSamples, false, false, false);
    for (int i = RyxSynth::numOscillators; --i >= 0;)
        synth.wavetableOscData[(size_t) i].ensureBufferSize (numSamples, true);
    for (int j = RyxSynth::numOscillators; --j >= 0;)
        synth.samplerOscData[(size_t) j].ensureBufferSize (numSamples, true);
    for (int k = RyxSynth::numFilters; --k >= 0;)
        synth.filterBlocks[(size_t) k].ensureBufferSize (numSamples);

    // Grown buffers start over: every control writes its next block in full.
    const auto forget = [] (std::initializer_list<Ramp*> ramps) {
        for (auto* r : ramps)
            r->writtenLength = 0;
    };
    // A writtenLength of 0 makes write()'s skip test fail for every ramp, because the reallocated
    // buffers no longer hold the recorded values, even when a new allocation lands at the old
    // address.
    for (auto& r : channels)
        forget ({&r.gain, &r.pan, &r.routing, &r.tune});
    for (auto& r : wavetables)
        forget (
            {&r.morph, &r.phase, &r.pulseWidth, &r.sync, &r.detune, &r.shape, &r.sub, &r.width, &r.fmAmount});
    for (auto& r : samplers)
        forget ({&r.hiPass, &r.start, &r.end, &r.loopStart, &r.crossfade});
    for (auto& r : filters)
        forget ({&r.cutoff, &r.resonance, &r.envelopeAmount});
}

void SynthBlockControls::update (int n)
{
    // Solo wins over mute: with any slot soloed, only soloed slots sound, whatever their mute
    // state; with none soloed, every unmuted slot sounds. Example: slot 0 soloed and muted, slot 1
    // muted and slot 2 untouched give audible = {true, false, false}.
    bool anySolo = false;
    for (int slot = 0; slot < RyxSynth::numSlots; ++slot)
        anySolo = anySolo || parameters.mixer (slot).solo->isOn();
    for (int slot = 0; slot < RyxSynth::numSlots; ++slot)
    {
        const auto& p = parameters.mixer (slot);
        audible[(size_t) slot] = p.solo->isOn() || (!anySolo && !p.mute->isOn());
    }

    // audible must be complete before this loop, because updateChannel reads it to choose the gain
    // target.
    for (int slot = 0; slot < RyxSynth::numSlots; ++slot)
        updateChannel (slot, parameters.mixer (slot), synth.getOscData (slot), n);
    for (int i = 0; i < RyxSynth::numOscillators; ++i)
        updateWavetable (i, n);
    for (int j = 0; j < RyxSynth::numOscillators; ++j)
        updateSampler (j, n);
    for (int k = 0; k < RyxSynth::numFilters; ++k)
        updateFilter (k, n);
    updateVoiceMode();

    // Only the target is set here; applyOutputGain renders the ramp when the output stage runs.
    outputGain.setTarget (linearGain (parameters.outGain->getPlainValue()));
}

void SynthBlockControls::applyOutputGain (juce::AudioBuffer<float>& buffer)
{
    const int n = buffer.getNumSamples();
    auto& ramp = outputGain;

    // A resting gain of exactly 1 leaves the buffer untouched. Any other resting value scales
    // every channel by that constant without using the work buffer.
    if (!ramp.isRamping())
    {
        if (ramp.target == 1.0f)
            return;
        for (int ch = buffer.getNumChannels(); --ch >= 0;)
            VectorOps::scale (buffer.getWritePointer (ch), ramp.target, n);
        return;
    }

    // A moving gain is rendered once into work channel 0 and shared by all channels, so work must
    // hold at least n samples.
    auto* gains = work.getWritePointer (0);
    ramp.render (gains, n);
    for (int ch = buffer.getNumChannels(); --ch >= 0;)
        VectorOps::multiply (buffer.getWritePointer (ch), gains, n);
}

void SynthBlockControls::updateChannel (int slot, const OscMixerParameters& p, RyxOscData& data, int n)
{
    auto& r = channels[(size_t) slot];
    const auto isAudible = audible[(size_t) slot];
    // Copied out so that voices also know whether the slot sounds, beside the gain buffer that
    // fades to 0.
    data.audible = isAudible;

    // A muted oscillator fades out over the gain ramp.
    write (r.gain, isAudible ? linearGain (p.oscGain->getPlainValue()) : 0.0f, longRamp, data.gainBuffer, n);
    write (r.pan, p.pan->getValue(), panRamp, data.panBuffer, n);
    write (r.routing, p.filter->getValue(), shortRamp, data.filterRoutingBuffer, n);
    // The total offset in cents becomes a frequency ratio: octave 1, semi 2 and fine -50 give 1350
    // cents, and 2^(1350/1200) is about 2.18.
    const auto cents = 1200 * p.octave->getIntValue() + 100 * p.semi->getIntValue() + p.fine->getIntValue();
    write (r.tune, std::exp2 ((float) cents / 1200.0f), shortRamp, data.tuneBuffer, n);

    // The plain percent becomes a factor, e.g. 50 becomes 0.5.
    data.velocitySensitivity = p.velocity->getPlainValue() / 100.0f;
    data.keyTrack = p.keyTrack->getValue();
    data.retrigger = p.retrig->isOn();
}

void SynthBlockControls::updateWavetable (int i, int n)
{
    const auto& p = parameters.oscillators[(size_t) i];
    auto& data = synth.wavetableOscData[(size_t) i];
    auto& r = wavetables[(size_t) i];

    data.numUnisonVoices = p.numVoices->getIntValue();
    write (r.morph, p.morph->getValue(), longRamp, data.morphBuffer, n);

    // A phase offset means nothing without a table or in a 3D table: zeros, the ramp waits.
    const auto table = data.getMainTable();
    // The ramp is left alone on this path, so its smoother resumes from its old state once a 2D
    // table returns. A writtenLength of 0 forces that first block to be rendered over the zeros.
    if (table == nullptr || table->is3D())
    {
        VectorOps::clear (data.phaseBuffer.getWritePointer (0), n);
        r.phase.writtenLength = 0;
    }
    else
        write (r.phase, p.phase->getValue(), longRamp, data.phaseBuffer, n);

    write (r.pulseWidth, p.pulseWidth->getValue(), longRamp, data.pulseWidthBuffer, n);
    write (r.sync, p.sync->getValue(), longRamp, data.syncBuffer, n);
    write (r.detune, p.detune->getValue(), shortRamp, data.detuneBuffer, n);
    // The shape control feeds the spread buffer.
    write (r.shape, p.shape->getValue(), shortRamp, data.spreadBuffer, n);
    write (r.sub, p.sub->getValue(), shortRamp, data.subLevelBuffer, n);
    write (r.width, p.width->getValue(), shortRamp, data.widthBuffer, n);
    write (r.fmAmount, p.FMamount->getValue(), longRamp, data.fmAmountBuffer, n);

    // The plain range is -100..100, so the factor runs from -1 to 1.
    data.morphVelocity = p.morphVelocity->getPlainValue() / 100.0f;
    data.fmSource = p.FMsource->getIntValue();
}

void SynthBlockControls::updateSampler (int j, int n)
{
    const auto& p = parameters.samplers[(size_t) j];
    auto& data = synth.samplerOscData[(size_t) j];
    auto& r = samplers[(size_t) j];

    // The high-pass control passes its plain value in Hz; every other sampler control passes its
    // normalised value.
    write (r.hiPass, p.hiPass->getPlainValue(), shortRamp, data.hiPassBuffer, n);
    write (r.start, p.start->getValue(), shortRamp, data.startBuffer, n);
    write (r.end, p.end->getValue(), shortRamp, data.endBuffer, n);
    write (r.loopStart, p.loopStart->getValue(), shortRamp, data.loopStartBuffer, n);
    write (r.crossfade, p.xFade->getValue(), shortRamp, data.crossfadeBuffer, n);
    data.reverse = p.reverse->isOn();
    data.loop = p.loop->isOn();
}

void SynthBlockControls::updateFilter (int k, int n)
{
    const auto& p = parameters.filters[(size_t) k];
    auto& block = synth.filterBlocks[(size_t) k];

    // Clamped to 0..numTypes, so host values above numTypes (the host range reaches 63) are
    // treated as numTypes.
    block.type = juce::jlimit (0, SynthFilterBank::numTypes, p.type->getIntValue());
    if (block.type == 0)
        return; // no filter: its ramps wait and its buffers keep their content

    auto& r = filters[(size_t) k];
    // Master and slot add in the normalised domain, so the sum may pass 1.
    write (r.cutoff, parameters.filterMasterFreq->getValue() + p.freq->getValue(), longRamp, block.frequency,
           n);
    write (r.resonance, parameters.filterMasterRes->getValue() + p.res->getValue(), longRamp, block.resonance,
           n);
    // The normalised amount v becomes 2v - 1: 0.5 gives 0 and 0.75 gives 0.5.
    write (r.envelopeAmount, 2.0f * p.env->getValue() - 1.0f, longRamp, block.envelopeAmount, n);
}

void SynthBlockControls::updateVoiceMode()
{
    // Copied each block without smoothing; setVoiceLimit and setMonoMode receive their values
    // every block, changed or not.
    synth.legatoMode = parameters.legato->isOn();
    synth.alwaysGlide = parameters.slide->isOn();
    synth.glideTimeMs = parameters.portamento->getPlainValue();
    synth.setVoiceLimit (parameters.poly->getIntValue());
    synth.setMonoMode (parameters.mono->isOn());
}
