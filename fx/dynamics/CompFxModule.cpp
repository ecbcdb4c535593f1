/*
 * Wraps the compressor model as a slot unit. The constructor creates six unit parameters and
 * copies their defaults and names onto the slot's controls. Each block maps those controls onto
 * the model's parameters and runs the model on the wet stereo pair between the slot stages.
 * Without modulation the model processes the whole block in one call. With any modulated control
 * it runs one sample at a time, and the modulated controls are mapped again before each sample.
 */
#include "fx/dynamics/CompFxModule.h"

#include "fx/FxUnitHelpers.h"

namespace
{
constexpr float fullyWet = 1.0f;
} // namespace

CompFxModule::CompFxModule (FxModuleParameters& slotParameters)
    : FxUnit (slotParameters), stages (slotParameters)
{
    addParameter (thresholdParam =
                      new FloatParameter ("comp_thresh", "Comp. Threshold", "dB", -40.0f, 0.0f, 0.0f));
    addParameter (autoReleaseParam = new BoolParameter ("comp_auto_rls", "Comp Auto Release", {}, false));
    addParameter (makeupParam = new FloatParameter ("comp_makeup", "Comp. Makeup", "dB", 0.0f, 40.0f, 0.0f));
    addParameter (ratioParam = new FloatParameter ("comp_ratio", "Comp. Ratio", ": 1", 1.0f, 20.0f, 4.0f));
    addParameter (releaseParam =
                      new FloatParameter ("comp_release", "Comp. Release", "ms", 100.0f, 1200.0f, 500.0f));
    addParameter (attackParam =
                      new FloatParameter ("comp_attack", "Comp. Attack", "ms", 0.1f, 100.0f, 10.0f));

    // Slot controls 0 to 5 follow this array's order, and mapControls uses the same control
    // indices.
    const std::array<PluginParameter*, 6> byControl{thresholdParam, autoReleaseParam, makeupParam,
                                                    ratioParam,     releaseParam,     attackParam};
    for (size_t k = 0; k < byControl.size(); ++k)
        slot.ctrl[k]->setValueNotifyingHost (byControl[k]->getValue());
    for (size_t k = 0; k < byControl.size(); ++k)
        slot.ctrl[k]->setDefaultValue (byControl[k]->getValue());

    // Eight names, one per slot control; controls 7 and 8 are unused by the unit and show "-".
    const char* names[] = {"Comp. Threshold",
                           "Comp. Auto Relase",
                           "Comp. Makeup",
                           "Comp. Ratio",
                           "Comp. Release",
                           "Comp. Attack",
                           "-",
                           "-"};
    for (size_t k = 0; k < slot.ctrl.size(); ++k)
        FxUnitHelpers::setFxControlName (slot.ctrl[k], names[k]);

    FxUnitHelpers::setDryWet (slot, fullyWet);
}

CompFxModule::~CompFxModule() = default;

void CompFxModule::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    // The stages are prepared with the rate the model reports after it has been set, so both work
    // at the same rate.
    compressor.setSampleRate (sampleRate);
    stages.prepare (compressor.getSampleRate(), maximumBlockSize);
}

void CompFxModule::reset()
{
    compressor.reset();
}

// With sample -1, every control is written from its block value. With a sample index, only
// controls carrying modulation are rewritten, so unmodulated ones keep their block value.
void CompFxModule::mapControls (int sample, int numSamples) noexcept
{
    struct Mapping
    {
        int control;
        const PluginParameter* unitParameter;
        int modelIndex;
    };
    const Mapping continuous[] = {{0, thresholdParam, EffectCompressorGSSL::thresholdIndex},
                                  {3, ratioParam, EffectCompressorGSSL::ratioIndex},
                                  {5, attackParam, EffectCompressorGSSL::attackIndex},
                                  {4, releaseParam, EffectCompressorGSSL::releaseIndex},
                                  {2, makeupParam, EffectCompressorGSSL::makeupIndex}};

    for (const auto& m : continuous)
    {
        const auto& control = *slot.ctrl[(size_t) m.control];
        const float* modulation = FxUnitHelpers::modulationBlock (control, numSamples);
        // Example: a value of 0.8 plus modulation 0.4 is clamped to 1 and so maps to the
        // parameter's top.
        if (sample < 0)
            compressor.setParameterValue (
                m.modelIndex, m.unitParameter->convertFrom0to1 (FxUnitHelpers::controlValue (control)));
        else if (modulation != nullptr)
            compressor.setParameterValue (m.modelIndex,
                                          m.unitParameter->convertFrom0to1 (FxUnitHelpers::clampSafe (
                                              control.getValue() + modulation[sample], 0.0f, 1.0f)));
    }

    // The switch: the value (plus its modulation, unlimited) above one half.
    const auto& autoRelease = *slot.ctrl[1];
    const float* modulation = FxUnitHelpers::modulationBlock (autoRelease, numSamples);
    if (sample < 0)
        compressor.setParameterValue (EffectCompressorGSSL::autoReleaseIndex, autoRelease.getValue() > 0.5f);
    else if (modulation != nullptr)
        compressor.setParameterValue (EffectCompressorGSSL::autoReleaseIndex,
                                      autoRelease.getValue() + modulation[sample] > 0.5f);
}

void CompFxModule::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const int n = buffer.getNumSamples();
    // The host position is refreshed every block, so the model's tempo-synced pump follows the
    // playhead.
    position.updateFrom (getPlayHead());

    auto& wet = stages.beginBlock (buffer);
    float* left = wet.getWritePointer (0);
    float* right = wet.getWritePointer (1);

    // The block values are set first, so the per-sample path starts from the same settings as an
    // unmodulated block.
    mapControls (-1, n);
    bool modulated = false;
    // A single modulated control, the switch included, sends the whole block down the per-sample
    // path.
    for (const auto* control : slot.ctrl)
        modulated = modulated || FxUnitHelpers::modulationBlock (*control, n) != nullptr;

    if (modulated)
    {
        for (int s = 0; s < n; ++s)
        {
            // One-sample calls let each sample run with the parameter values mapped for that
            // sample.
            mapControls (s, n);
            compressor.processStereo (left + s, right + s, 1, &position, false);
        }
    }
    else
    {
        compressor.processStereo (left, right, n, &position, false);
    }

    stages.endBlock (buffer);
}
