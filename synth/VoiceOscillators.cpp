/*
 * Runs one voice's six oscillators through each block and mixes them into the voice's filter
 * inputs. Note events pass to every wavetable and sampler engine, which take tables and settings
 * from the synthesiser's per-oscillator data. In render the wavetable engines run from the highest
 * index down, each building its FM input from fmSource channels filled earlier in the same block
 * and then applying its gain. Every oscillator is then metered, and its stereo output is added to
 * filter slot 1, slot 2, a share of both, or the bypass buffer. Scratch channels 0 and 1 of
 * VoiceBuffers serve as temporaries at each step.
 */
#include "synth/VoiceOscillators.h"

#include "core/PeakMeterDSP.h"
#include "synth/RyxSynth.h"
#include "synth/VoiceBuffers.h"

namespace
{
using Input = RyxOscData::Input;

/** The FM input filters' cutoffs for "fmFilter" 1, 2 and 3 ("1k", "2.5k", "5k"). */
constexpr float fmFilterCutoffs[] = {1000.0f, 2500.0f, 5000.0f};
/** With the filter "Off" the coefficients are still made, just below Nyquist. */
constexpr double openFmFilterShare = 0.499;
} // namespace

// Each engine is made once here and kept for the voice's life; note changes only swap the tables
// they hold.
VoiceOscillators::VoiceOscillators (RyxSynth& synthesiser, const juce::PropertySet& settings)
    : synth (synthesiser), parameters (synthesiser.getParameters())
{
    for (auto& e : wavetableEngines)
        e = std::make_unique<WavetableOscVoice> (settings);
    for (auto& e : samplerEngines)
        e = std::make_unique<SamplerOscVoice>();
}

void VoiceOscillators::startNote (int note, bool glide, int glideFromNote, int glideSamples, float velocity,
                                  float drift, int blockSize, float sampleRate)
{
    // The table is set before prepare, so a rate change recomputes the read ratio from this note's
    // table. startNote comes last, because a wavetable engine without a table only stores the
    // note.
    for (int i = 0; i < numWavetables; ++i)
    {
        auto& e = *wavetableEngines[(size_t) i];
        const auto& data = synth.wavetableOscData[(size_t) i];
        e.setWavetable (data.getMainTable());
        e.setSubWave (data.getSubTable());
        e.prepare (sampleRate, blockSize);
        e.startNote (note, data, glide, glideFromNote, glideSamples, velocity, drift);
    }
    for (int j = 0; j < numSamplers; ++j)
    {
        auto& e = *samplerEngines[(size_t) j];
        const auto& data = synth.samplerOscData[(size_t) j];
        e.setSample (data.getSample());
        e.prepare (sampleRate, blockSize);
        e.startNote (note, data, glide, glideFromNote, glideSamples, velocity, drift);
    }
}

void VoiceOscillators::moveToNote (int note, int glideSamples, bool allowRestart)
{
    for (int i = 0; i < numWavetables; ++i)
    {
        const auto& data = synth.wavetableOscData[(size_t) i];
        // A restart also needs this oscillator's own retrig setting: with allowRestart true and
        // retrig off, the engine only retunes.
        wavetableEngines[(size_t) i]->setNoteFrequency (data, note, glideSamples,
                                                        allowRestart && data.retrigger);
    }
    for (int j = 0; j < numSamplers; ++j)
    {
        const auto& data = synth.samplerOscData[(size_t) j];
        samplerEngines[(size_t) j]->setNoteFrequency (data, note, glideSamples,
                                                      allowRestart && data.retrigger);
    }
}

int VoiceOscillators::getHeadingNote() const
{
    // Wavetable engines are asked before samplers, each in index order, so oscillator 1 decides
    // when it holds a table even if a sampler also holds one.
    for (const auto& e : wavetableEngines)
        if (e->getWavetable() != nullptr)
            return e->getHeadingNote();
    for (const auto& e : samplerEngines)
        if (e->getSample() != nullptr)
            return e->getHeadingNote();
    return -1;
}

void VoiceOscillators::retriggerVelocity (float velocity)
{
    for (auto& e : wavetableEngines)
        e->retriggerVelocity (velocity);
    for (auto& e : samplerEngines)
        e->retriggerVelocity (velocity);
}

void VoiceOscillators::releaseTables()
{
    for (auto& e : wavetableEngines)
        e->setWavetable (nullptr);
    for (auto& e : samplerEngines)
        e->setSample (nullptr);
}

void VoiceOscillators::updateFmFilters (double sampleRate)
{
    for (int i = 0; i < (int) fmFilters.size(); ++i)
    {
        // Settings 1 to 3 pick a cutoff from the table. 0 or any value outside that range falls to
        // 0.499 of the rate, e.g. 23952 Hz at 48 kHz.
        const auto setting = parameters.oscillators[(size_t) i].fmFilter->getIntValue();
        const auto cutoff = juce::isPositiveAndBelow (setting - 1, (int) std::size (fmFilterCutoffs))
                                ? (double) fmFilterCutoffs[setting - 1]
                                : openFmFilterShare * sampleRate;
        auto& filter = fmFilters[(size_t) i];
        filter.setCoefficients (SpinLockedBiquad::lowPass (cutoff, sampleRate));
        // Resets the filter's history so samples filtered with the old coefficients do not carry
        // into the new ones.
        filter.clearState();
    }
}

//==================================================================================================
void VoiceOscillators::render (VoiceBuffers& buffers, const float* voicePitch, int s0, int n)
{
    // Descending order means oscillators 3 and 2 have written their fmSource channels before
    // oscillator 1 builds its FM input, and 3 before 2.
    for (int i = numWavetables; --i >= 0;)
        renderWavetable (i, buffers, voicePitch, s0, n);
    for (int j = 0; j < numSamplers; ++j)
        renderSampler (j, buffers, voicePitch, s0, n);
}

void VoiceOscillators::renderWavetable (int i, VoiceBuffers& buffers, const float* voicePitch, int s0, int n)
{
    auto& engine = *wavetableEngines[(size_t) i];
    auto& data = synth.wavetableOscData[(size_t) i];
    {
        // Takes delivered tables and the unison count; nothing more for an oscillator that
        // plays nothing (no FM input, no output, no meters).
        const juce::ScopedLock sl (engine.getLock());
        if (!engine.beginBlock (data))
            return;
    }

    // Only oscillators 1 and 2 have FM filters, so only they take an FM input, written between the
    // two locked steps.
    if (i < (int) fmFilters.size())
        writeFmInput (i, buffers, s0, n);

    {
        const juce::ScopedLock sl (engine.getLock());
        engine.render (
            data, OscBlockContext{buffers.osc, voicePitch, synth.pitchBendBuffer.getReadPointer (0), s0, n});
    }

    // Oscillators 2 and 3 are the FM sources, summed to mono.
    if (i >= 1)
        VectorOps::add (buffers.fmSource.getWritePointer (i - 1, s0), buffers.osc.getReadPointer (0, s0),
                        buffers.osc.getReadPointer (1, s0), n);

    // The fmSource sum above is taken before this channel gain, so FM depth does not follow the
    // oscillator's mixer level. Scratch channel 0 holds the gain per sample.
    auto* gain = buffers.scratch.getWritePointer (0);
    data.writeGain (gain, s0, n);
    for (int ch = 0; ch < 2; ++ch)
        VectorOps::multiply (buffers.osc.getWritePointer (ch, s0), gain, n);

    // Wavetable oscillators use meter and mixer slots 0 to 2.
    meterAndRoute (i, data, buffers, s0, n);
}

void VoiceOscillators::writeFmInput (int i, VoiceBuffers& buffers, int s0, int n)
{
    const auto& p = parameters.oscillators[(size_t) i];
    auto& data = synth.wavetableOscData[(size_t) i];
    auto& input = data.fmInputBuffer;

    const auto* amount =
        data.values (data.fmAmountBuffer, Input::fmAmount, buffers.scratch.getWritePointer (0), s0, n);
    // Only an amount that is zero at every sample skips FM; a ramp that passes through zero still
    // writes the input.
    if (amount[0] == 0.0f && OscBlock::isConstant (amount, n))
    {
        input.clear(); // no FM this block; skipped by the buffer when already marked clear
        return;
    }

    // Osc 1 takes Osc 2 (setting 0) or Osc 3 (1); Osc 2 takes Osc 3 (1). "Sub" is the engine's.
    const auto source = p.FMsource->getIntValue();
    // Any pairing not listed, such as oscillator 2 with setting 0, leaves the input silent here.
    const float* from = nullptr;
    if (i == 0 && source == 0)
        from = buffers.fmSource.getReadPointer (0, s0);
    else if (source == 1)
        from = buffers.fmSource.getReadPointer (1, s0);

    auto* in = input.getWritePointer (0, s0);
    if (from != nullptr)
        VectorOps::scale (in, from, fmDepth, n);
    else
        VectorOps::clear (in, n);
    // The amount scales each sample: a source sample of 0.5 with amount 0.2 gives 3 × 0.5 × 0.2 =
    // 0.3.
    VectorOps::multiply (in, amount, n);

    auto& filter = fmFilters[(size_t) i];
    // With "Off" (setting 0) the input stays unfiltered, even though updateFmFilters still made
    // open coefficients.
    if (p.fmFilter->getIntValue() >= 1 && filter.hasCoefficients())
        filter.process (in, n);
}

void VoiceOscillators::renderSampler (int j, VoiceBuffers& buffers, const float* voicePitch, int s0, int n)
{
    auto& engine = *samplerEngines[(size_t) j];
    auto& data = synth.samplerOscData[(size_t) j];
    {
        // The engine applies the channel's gain and pan itself.
        const juce::ScopedLock sl (engine.getLock());
        // A sampler has no FM input, so one locked section covers both the start of the block and
        // the render.
        if (!engine.beginBlock())
            return;
        engine.render (
            data, OscBlockContext{buffers.osc, voicePitch, synth.pitchBendBuffer.getReadPointer (0), s0, n});
    }
    // Samplers take meter and mixer slots 3 to 5, after the three wavetable slots.
    meterAndRoute (numWavetables + j, data, buffers, s0, n);
}

void VoiceOscillators::meterAndRoute (int slot, const RyxOscData& data, VoiceBuffers& buffers, int s0, int n)
{
    const auto& channel = parameters.mixer (slot);
    auto& osc = buffers.osc;
    for (int ch = 0; ch < 2; ++ch)
    {
        // Meters are laid out two per slot, left then right: sampler 2 (slot 4) uses meters 8 and
        // 9. Wavetable levels are measured after their gain.
        auto& meter = *parameters.oscillatorMeters[(size_t) (2 * slot + ch)];
        meter.numSamples = n;
        meter.ensureBufferSize (n);
        meter.gather (osc.getReadPointer (ch, s0), n);
    }

    // Bypass ignores the filter routing and adds at index 0 of the bypass buffer, which is indexed
    // from the block's start.
    if (channel.filterBypass->isOn())
    {
        for (int ch = 0; ch < 2; ++ch)
            buffers.bypass.addFrom (ch, 0, osc, ch, s0, n);
        return;
    }

    // r = 0 feeds filter slot 1 only, r = 1 slot 2 only, anything between both.
    auto* routing = buffers.scratch.getWritePointer (1);
    // Routing is the oscillator data's value plus the mixer filter parameter's modulation; it is
    // not clipped here.
    VectorOps::copy (routing, data.filterRoutingBuffer.getReadPointer (0, s0), n);
    if (channel.filter->isModulated())
        VectorOps::add (routing, channel.filter->modulationBuffer.getReadPointer (0, s0), n);

    // A routing of exactly 0 or 1 over the whole block skips the multiply and adds the output to
    // one slot.
    const auto constant = OscBlock::isConstant (routing, n);
    for (int ch = 0; ch < 2; ++ch)
    {
        if (constant && routing[0] == 0.0f)
        {
            buffers.filter1Input.addFrom (ch, 0, osc, ch, s0, n);
            continue;
        }
        if (constant && routing[0] == 1.0f)
        {
            buffers.filter2Input.addFrom (ch, 0, osc, ch, s0, n);
            continue;
        }

        // Otherwise slot 2 gets osc × r and slot 1 gets osc − osc × r: with r = 0.25 that is 25%
        // and 75%. Scratch channel 0, which held the gain, is free again here.
        auto* toSlot2 = buffers.scratch.getWritePointer (0);
        VectorOps::multiply (toSlot2, osc.getReadPointer (ch, s0), routing, n);
        buffers.filter2Input.addFrom (ch, 0, toSlot2, n);
        buffers.filter1Input.addFrom (ch, 0, osc, ch, s0, n);
        VectorOps::subtract (buffers.filter1Input.getWritePointer (ch), toSlot2, n);
    }
}
