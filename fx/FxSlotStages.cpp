/*
 * Wraps an effect unit's wet path in the slot's own stages. beginBlock applies the smoothed input
 * gain to the block, copies it into a two-channel wet buffer and meters that copy. endBlock blends
 * the wet buffer back into the block and applies the output gain. rampBuffer serves as scratch
 * space for the input gain, then the mix curve, then the output gain, in that order within one
 * block.
 */
#include "fx/FxSlotStages.h"

#include "fx/FxUnitHelpers.h"
#include "platform/VectorOps.h"

namespace
{
// At 48000 Hz this gives a ramp of 4800 samples for each glide.
constexpr double glideSeconds = 0.1;
constexpr int meterFallMs = 800;

int stereoChannels (const juce::AudioBuffer<float>& buffer)
{
    // At most two channels are blended; any further channels of the block are left as they are.
    return juce::jmin (2, buffer.getNumChannels());
}
} // namespace

FxSlotStages::FxSlotStages (FxModuleParameters& slotParameters) : slot (slotParameters)
{
    inputMeterLeft.fallTimeMs = inputMeterRight.fallTimeMs = meterFallMs;
}

void FxSlotStages::prepare (double sampleRate, int maximumBlockSize, bool fadeIn)
{
    for (auto* m : {&inputMeterLeft, &inputMeterRight})
        m->prepare (sampleRate, maximumBlockSize);

    const int rampLength = juce::roundToInt (glideSeconds * sampleRate);
    for (auto* s : {&inputGain, &outputGain, &mixGlide})
        s->rampLength = rampLength;
    const std::pair<ParameterSmoother*, float> glides[] = {
        {&inputGain, FxUnitHelpers::slotGain (*slot.inputGain)},
        {&outputGain, FxUnitHelpers::slotGain (*slot.outputGain)},
        {&mixGlide, FxUnitHelpers::controlValue (*slot.dryWet)}};
    for (auto [glide, value] : glides)
    {
        // Without fadeIn the glide starts at its target, so preparing causes no ramp.
        glide->reset (fadeIn ? 0.0f : value);
        glide->setTarget (value);
    }

    // jmax keeps at least one sample, so a zero block size still gets usable buffers.
    rampBuffer.setSize (1, juce::jmax (1, maximumBlockSize));
    wetBuffer.setSize (2, juce::jmax (1, maximumBlockSize));
}

juce::AudioBuffer<float>& FxSlotStages::beginBlock (juce::AudioBuffer<float>& buffer)
{
    const int n = buffer.getNumSamples();
    if (n > rampBuffer.getNumSamples())
    {
        // A block longer than prepared: the only allocation on this path.
        rampBuffer.setSize (1, n, false, false, true);
        // The last argument of setSize avoids reallocating when the buffers shrink later.
        wetBuffer.setSize (2, n, false, false, true);
    }

    FxUnitHelpers::applyGain (*slot.inputGain, inputGain, buffer, rampBuffer.getWritePointer (0), n);

    // Sized to this block so the unit sees exactly n samples; a block shorter than the allocation
    // reuses the same memory.
    wetBuffer.setSize (2, n, false, false, true);
    if (buffer.hasBeenCleared())
        wetBuffer.clear();
    else
        for (int c = 0; c < 2; ++c)
            wetBuffer.copyFrom (c, 0, buffer, juce::jmin (c, buffer.getNumChannels() - 1), 0, n);

    meter (inputMeterLeft, 0, n);
    meter (inputMeterRight, 1, n);
    return wetBuffer;
}

void FxSlotStages::meter (PeakMeterDSP& m, int channel, int numSamples)
{
    m.numSamples = numSamples;
    m.ensureBufferSize (numSamples);
    if (numSamples >= 1)
        m.gather (wetBuffer.getReadPointer (channel), numSamples);
    m.process();
}

void FxSlotStages::mix (juce::AudioBuffer<float>& buffer, int n)
{
    const int channels = stereoChannels (buffer);
    mixGlide.setTarget (FxUnitHelpers::controlValue (*slot.dryWet));
    const float* modulation = FxUnitHelpers::modulationBlock (*slot.dryWet, n);

    // Fast path for a settled mix without modulation: at 0 the dry block stays, at 1 the wet is
    // copied over it, otherwise a constant blend.
    if (!mixGlide.isRamping() && modulation == nullptr)
    {
        const float m = mixGlide.target;
        if (m == 0.0f)
            return; // the dry signal as it is
        for (int c = 0; c < channels; ++c)
        {
            float* out = buffer.getWritePointer (c);
            if (m == 1.0f)
                VectorOps::copy (out, wetBuffer.getReadPointer (c), n);
            else
            {
                VectorOps::scale (out, 1.0f - m, n);
                VectorOps::multiplyAdd (out, wetBuffer.getReadPointer (c), m, n);
            }
        }
        return;
    }

    // Ramp path: the curve holds the mix for each sample, with modulation added and clipped to
    // 0..1. For example, mix 0.5 plus modulation 0.7 gives 1.2, which clips to 1.0 and is fully
    // wet.
    float* curve = rampBuffer.getWritePointer (0);
    mixGlide.render (curve, n);
    if (modulation != nullptr)
    {
        VectorOps::add (curve, modulation, n);
        VectorOps::clip (curve, curve, 0.0f, 1.0f, n);
    }
    for (int c = 0; c < channels; ++c)
        VectorOps::multiply (wetBuffer.getWritePointer (c), curve, n);
    // Turns the curve into 1 − mix in place, so the dry signal is scaled without a second scratch
    // buffer.
    VectorOps::scale (curve, -1.0f, n);
    VectorOps::addScalar (curve, 1.0f, n);
    for (int c = 0; c < channels; ++c)
    {
        float* out = buffer.getWritePointer (c);
        VectorOps::multiply (out, curve, n);
        VectorOps::add (out, wetBuffer.getReadPointer (c), n);
    }
}

void FxSlotStages::endBlock (juce::AudioBuffer<float>& buffer)
{
    const int n = buffer.getNumSamples();
    // The blend comes before the output gain, so the gain acts on the mixed signal.
    mix (buffer, n);
    FxUnitHelpers::applyGain (*slot.outputGain, outputGain, buffer, rampBuffer.getWritePointer (0), n);
}
