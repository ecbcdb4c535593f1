/*
 * Runs one DSP model between the slot's stages. processBlock takes the input-gained wet copy from
 * beginBlock, lets the model process it, and hands it back to endBlock for the blend and output
 * gain. The derived unit's two update methods call mapControl and mapModulatedControl to carry
 * controls onto the model. blockLength, stored at the start of each block, is the length those
 * helpers use to ask whether a control is modulated.
 */
#include "fx/EffectsWrapper.h"

#include "fx/FxUnitHelpers.h"

EffectsWrapper::EffectsWrapper (FxModuleParameters& slotParameters, Effects& modelToRun)
    : FxUnit (slotParameters), model (modelToRun), stages (slotParameters)
{
}

EffectsWrapper::~EffectsWrapper() = default;

float EffectsWrapper::valueOf (const FloatParameterMod& control) noexcept
{
    return FxUnitHelpers::controlValue (control);
}

bool EffectsWrapper::isModulated (const FloatParameterMod& control, int numSamples) noexcept
{
    return FxUnitHelpers::modulationBlock (control, numSamples) != nullptr;
}

void EffectsWrapper::copyDefault (FloatParameterMod& control, const PluginParameter& unitParameter)
{
    control.setDefaultValue (unitParameter.getValue());
}

void EffectsWrapper::copyValue (FloatParameterMod& control, const PluginParameter& unitParameter)
{
    control.setValue (unitParameter.getValue());
}

void EffectsWrapper::mapControl (const FloatParameterMod& control, const PluginParameter& unitParameter,
                                 int modelIndex)
{
    // Modulated controls are skipped here because the per-sample pass sets them, so the two
    // mappings never write the same index in one block.
    if (!isModulated (control, blockLength))
        model.setParameterValue (modelIndex, unitParameter.convertFrom0to1 (valueOf (control)));
}

void EffectsWrapper::mapModulatedControl (const FloatParameterMod& control,
                                          const PluginParameter& unitParameter, int modelIndex, int sample)
{
    // Returns early when the control has no modulation, so per-sample calls leave the value the
    // per-block pass gave.
    const float* modulation = FxUnitHelpers::modulationBlock (control, blockLength);
    if (modulation == nullptr)
        return;
    // Example: a control at 0.8 with modulation 0.3 at this sample gives 1.1, which is limited to
    // 1.0 before conversion.
    const float v = FxUnitHelpers::clampSafe (control.getValue() + modulation[sample], 0.0f, 1.0f);
    model.setParameterValue (modelIndex, unitParameter.convertFrom0to1 (v));
}

bool EffectsWrapper::anyControlModulated (int numSamples) const noexcept
{
    // Only the eight generic controls count; modulation of dry/wet and the gains is handled inside
    // the stages.
    for (const auto* control : slot.ctrl)
        if (isModulated (*control, numSamples))
            return true;
    return false;
}

void EffectsWrapper::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    model.setSampleRate (sampleRate);
    // Uses the rate the model reports rather than the host's value, since setSampleRate keeps the
    // previous rate when given a rate that is not a positive finite number.
    stages.prepare (model.getSampleRate(), maximumBlockSize);
}

void EffectsWrapper::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const int n = buffer.getNumSamples();
    blockLength = n;
    position.updateFrom (getPlayHead());

    auto& wet = stages.beginBlock (buffer);
    float* left = wet.getWritePointer (0);
    float* right = wet.getWritePointer (1);

    updateEffectParameters();
    // With any control modulated, the model runs one sample per call, after that sample's values
    // are mapped, so its coefficients can follow the modulation.
    if (anyControlModulated (n))
    {
        for (int s = 0; s < n; ++s)
        {
            updateModulatedParameters (s);
            model.processStereo (left + s, right + s, 1, &position, false);
        }
    }
    else
    {
        model.processStereo (left, right, n, &position, false);
    }

    stages.endBlock (buffer);
}
