/*
 * Runs the disperser on each block: the input gain is applied in place, and the result is copied
 * as the wet signal. Up to two channels of the wet signal are filtered through all-pass chains
 * whose cutoff and resonance follow smoothed per-sample curves from the second and third slot
 * controls. The wet and dry signals are then crossfaded before the output gain. The stage count
 * comes from the first control once per block. prepareToPlay sizes the work buffers and sets every
 * smoother's ramp and start, so it runs before processBlock.
 */
#include "fx/DisperserFxModule.h"

#include "fx/FxUnitHelpers.h"
#include "platform/VectorOps.h"

#include <cmath>

namespace
{
constexpr int minStages = 6;
// With x in 0 .. 1 the count spans 20 .. 80; minStages only binds below that.
constexpr float stagesPerControl = 60.0f, fewestStages = 20.0f;
constexpr float startMix = 0.5f;
constexpr double rampSeconds = 0.01;
} // namespace

DisperserFxModule::DisperserFxModule (FxModuleParameters& slotParameters) : FxUnit (slotParameters)
{
    addParameter (
        order = new FloatParameter ("Disperser_order", "Disperser Num. Poles", "%", 0.0f, 100.0f, 35.0f));
    addParameter (frequency =
                      new FloatParameter ("Disperser_freq", "Disperser Frequency", "%", 0.0f, 100.0f, 21.0f));
    addParameter (resonance =
                      new FloatParameter ("Disperser_res", "Disperser Resonance", {}, 0.0f, 1.0f, 0.513f));

    // Control n takes own parameter n's value, first as its default and then as its current value,
    // in the order stage count, frequency, resonance.
    const std::array<FloatParameter*, 3> own{order, frequency, resonance};
    for (size_t n = 0; n < own.size(); ++n)
        slot.ctrl[n]->setDefaultValue (own[n]->getValue());
    for (size_t n = 0; n < own.size(); ++n)
        slot.ctrl[n]->setValue (own[n]->getValue());

    const char* labels[] = {"Num Poles", "Frequency", "Resonance"};
    // Controls past the third are labelled with a dash.
    for (size_t n = 0; n < slot.ctrl.size(); ++n)
        FxUnitHelpers::setFxControlName (slot.ctrl[n], n < own.size() ? labels[n] : "-");

    FxUnitHelpers::setDryWet (slot, startMix);
}

DisperserFxModule::~DisperserFxModule() = default;

int DisperserFxModule::stagesForControl (float normalisedValue) noexcept
{
    // Halves round to even, as the default rounding mode does.
    const int stages = (int) std::nearbyint (stagesPerControl * normalisedValue + fewestStages);
    return juce::jlimit (minStages, DisperserAPFilter::maxStages, stages);
}

void DisperserFxModule::sizeWorkBuffers (int numSamples)
{
    cutoffBuffer.setSize (1, numSamples, false, false, true);
    resonanceBuffer.setSize (1, numSamples, false, false, true);
    gainBuffer.setSize (1, numSamples, false, false, true);
    wetBuffer.setSize (2, numSamples, false, false, true);
}

void DisperserFxModule::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    for (auto& filter : filters)
        filter.prepare ((float) sampleRate);

    sizeWorkBuffers (maximumBlockSize);
    for (auto* b : {&cutoffBuffer, &resonanceBuffer, &gainBuffer, &wetBuffer})
        b->clear();

    // At 48 kHz the ramp is 480 samples.
    const int rampLength = juce::roundToInt (sampleRate * rampSeconds);
    for (auto* s :
         {&inputGainSmoother, &outputGainSmoother, &dryWetSmoother, &resonanceSmoother, &frequencySmoother})
        s->rampLength = rampLength;

    inputGainSmoother.reset (FxUnitHelpers::slotGain (*slot.inputGain));
    outputGainSmoother.reset (FxUnitHelpers::slotGain (*slot.outputGain));
    dryWetSmoother.reset (slot.dryWet->getValue());
    resonanceSmoother.reset (slot.ctrl[2]->getValue());
    frequencySmoother.reset (slot.ctrl[1]->getValue());
}

// Only the filter chains are cleared; the smoothers keep their state.
void DisperserFxModule::reset()
{
    for (auto& filter : filters)
        filter.reset();
}

void DisperserFxModule::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const int n = buffer.getNumSamples();
    if (n > wetBuffer.getNumSamples())
        sizeWorkBuffers (n); // a block longer than prepared

    // One scratch curve serves in turn as the input gain, the wet weight, the dry weight and the
    // output gain.
    float* curve = gainBuffer.getWritePointer (0);
    FxUnitHelpers::applyGain (*slot.inputGain, inputGainSmoother, buffer, curve, n);

    // The wet copy; buffer keeps the dry signal (after the input gain).
    wetBuffer.setSize (buffer.getNumChannels(), n, false, false, true);
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        wetBuffer.copyFrom (c, 0, buffer, c, 0, n);

    float* cutoff = cutoffBuffer.getWritePointer (0);
    float* res = resonanceBuffer.getWritePointer (0);
    // Per-sample cutoff in 20 .. 20000 Hz (skewed) and resonance in 0.25 .. 40, mapped through the
    // two ranges.
    FxUnitHelpers::renderSmoothedParameter (*slot.ctrl[1], frequencySmoother, cutoff, n, freqRange);
    FxUnitHelpers::renderSmoothedParameter (*slot.ctrl[2], resonanceSmoother, res, n, resRange);

    // Read once per block and not smoothed, so a new count takes effect at the block's start.
    const int stages = stagesForControl (slot.ctrl[0]->getValue());
    // Channels past the second are never filtered or mixed: they leave dry, with only the output
    // gain applied.
    const int channels = juce::jmin (2, buffer.getNumChannels());
    for (int c = 0; c < channels; ++c)
    {
        filters[(size_t) c].setNumStages (stages);
        filters[(size_t) c].processBlock (wetBuffer.getWritePointer (c), cutoff, res, n);
    }

    // out = (1 - w) · dry + w · wet
    dryWetSmoother.setTarget (slot.dryWet->getValue());
    dryWetSmoother.render (curve, n);
    if (const float* modulation = FxUnitHelpers::modulationBlock (*slot.dryWet, n))
    {
        VectorOps::add (curve, modulation, n);
        // Example: a weight of 0.8 plus modulation of 0.3 clips to 1, fully wet.
        VectorOps::clip (curve, curve, 0.0f, 1.0f, n);
    }
    for (int c = 0; c < channels; ++c)
        VectorOps::multiply (wetBuffer.getWritePointer (c), curve, n);
    // Turns the wet weight w into 1 - w in place, so 0.25 becomes 0.75.
    VectorOps::scale (curve, -1.0f, n);
    VectorOps::addScalar (curve, 1.0f, n);
    for (int c = 0; c < channels; ++c)
    {
        float* out = buffer.getWritePointer (c);
        VectorOps::multiply (out, curve, n);
        VectorOps::add (out, wetBuffer.getReadPointer (c), n);
    }

    FxUnitHelpers::applyGain (*slot.outputGain, outputGainSmoother, buffer, curve, n);
}
