#pragma once

#include "core/HostPosition.h"
#include "fx/Effects.h"
#include "fx/FxModule.h"
#include "fx/FxSlotStages.h"
#include "fx/FxUnit.h"

/** The effect unit that runs one DSP model in a slot: the slot's input gain, the model on a wet
    copy of the block, the slot's dry/wet blend and output gain. Each derived unit holds its
    model, gives the slot's generic controls their ranges through unit parameters of its own and
    maps the controls onto the model: once per block, or before every sample while any control
    is modulated. Built on the message thread; prepare and processBlock run under the slot lock,
    processBlock on the audio thread. Its settings live in the slot's controls: it saves nothing
    of its own. */
class EffectsWrapper : public FxUnit
{
public:
    EffectsWrapper (FxModuleParameters& slotParameters, Effects& modelToRun);
    ~EffectsWrapper() override;

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    void reset() override { model.reset(); }
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** Carries every control that is not modulated in this block onto the model. */
    virtual void updateEffectParameters() = 0;
    /** Carries every modulated control, with its modulation at sampleIndex, onto the model. */
    virtual void updateModulatedParameters (int sampleIndex) = 0;

    Effects& getModel() noexcept { return model; }
    FxSlotStages& getStages() noexcept { return stages; }
    /** The host position the last block ran with (120 BPM, stopped, when there was none). */
    const HostPosition& getPosition() const noexcept { return position; }

protected:
    /** A control's value, limited to 0..1. */
    static float valueOf (const FloatParameterMod& control) noexcept;
    /** True when the control has modulation to add in this block of n samples. */
    static bool isModulated (const FloatParameterMod& control, int numSamples) noexcept;

    /** Makes the unit parameter's normalised value the control's default (telling its listeners
        when it changed). */
    static void copyDefault (FloatParameterMod& control, const PluginParameter& unitParameter);
    /** Sets the control to the unit parameter's normalised value (telling its listeners). */
    static void copyValue (FloatParameterMod& control, const PluginParameter& unitParameter);

    /** The per-block mapping of one control: unmodulated, its plain value through the unit
        parameter goes to the model at modelIndex. */
    void mapControl (const FloatParameterMod& control, const PluginParameter& unitParameter, int modelIndex);
    /** The per-sample mapping of one control: modulated, its value plus the modulation at sample,
        limited to 0..1, goes through the unit parameter to the model at modelIndex. */
    void mapModulatedControl (const FloatParameterMod& control, const PluginParameter& unitParameter,
                              int modelIndex, int sample);

private:
    bool anyControlModulated (int numSamples) const noexcept;

    Effects& model;
    FxSlotStages stages;
    HostPosition position;
    int blockLength = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectsWrapper)
};
