/*
 * Connects an effect slot to an EffectDecaMod ensemble through a table that pairs each slot
 * control with a parameter member and a model parameter index. The constructor creates the unit
 * parameters, seeds the slot controls' defaults and values from them, names the controls, and
 * fixes the model fully wet so that the slot's dry/wet does the blending. updateEffectParameters
 * and updateModulatedParameters then walk the same table, the latter for one sample index.
 */
#include "fx/modulation/EnsembleFxModule.h"

#include "fx/FxUnitHelpers.h"

namespace
{
constexpr float startMix = 0.3f;
constexpr double fullyWet = 100.0;
} // namespace

// clang-format off
const std::array<EnsembleFxModule::Mapping, 6> EnsembleFxModule::mappings{{
    {2, &EnsembleFxModule::rateParam,        EffectDecaMod::rateIndex},
    {1, &EnsembleFxModule::depthParam,       EffectDecaMod::amountIndex},
    {0, &EnsembleFxModule::minDelayParam,    EffectDecaMod::minDelayIndex},
    {3, &EnsembleFxModule::feedbackParam,    EffectDecaMod::feedbackIndex},
    {4, &EnsembleFxModule::variations1Param, EffectDecaMod::rateVariationIndex},
    {5, &EnsembleFxModule::variations2Param, EffectDecaMod::spreadVariationIndex},
}};
// clang-format on

EnsembleFxModule::EnsembleFxModule (FxModuleParameters& slotParameters)
    : EffectsWrapper (slotParameters, ensemble)
{
    // Each new parameter is assigned to its member inside the call, so the mapping table's member
    // pointers reach it.
    addParameter (rateParam =
                      new FloatParameter ("Ensemble_rate", "Ensemble Rate.", "Hz", 0.025f, 40.0f, 0.7f));
    rateParam->setSkewForCentre (1.0f);
    addParameter (depthParam =
                      new FloatParameter ("Ensemble_depth", "Ensemble Depth", "ms", 0.0f, 85.0f, 22.0f));
    addParameter (minDelayParam = new FloatParameter ("Ensemble_min_delay", "Ensemble Min Delay", "ms", 0.0f,
                                                      20.0f, 7.08f));
    addParameter (feedbackParam = new FloatParameter ("Ensemble_feedback", "Ensemble Feedback", "%", -100.0f,
                                                      100.0f, 10.0f));
    addParameter (variations1Param = new FloatParameter ("Ensemble_variations_1", "Ensemble Variations 1",
                                                         "%", 0.0f, 100.0f, 100.0f));
    addParameter (variations2Param = new FloatParameter ("Ensemble_variations_2", "Ensemble Variations 2",
                                                         "%", 0.0f, 100.0f, 100.0f));

    // Defaults are seeded in one pass and values in a second, each from the unit parameter that
    // the table names.
    for (const auto& m : mappings)
        copyDefault (*slot.ctrl[(size_t) m.control], *(this->*m.unitParameter));
    for (const auto& m : mappings)
        copyValue (*slot.ctrl[(size_t) m.control], *(this->*m.unitParameter));

    // Names follow slot control order, not table order: slot control 0 is the delay and slot
    // control 2 the rate.
    const char* names[] = {"Delay", "Depth", "Rate", "Feedback", "Variations 1", "Variations 2", "-", "-"};
    for (size_t k = 0; k < slot.ctrl.size(); ++k)
        FxUnitHelpers::setFxControlName (slot.ctrl[k], names[k]);

    // The model outputs only its wet signal; the slot itself starts at 0.3 wet.
    ensemble.setParameterValue (EffectDecaMod::dryWetIndex, fullyWet);
    FxUnitHelpers::setDryWet (slot, startMix);
}

EnsembleFxModule::~EnsembleFxModule() = default;

void EnsembleFxModule::updateEffectParameters()
{
    for (const auto& m : mappings)
        mapControl (*slot.ctrl[(size_t) m.control], *(this->*m.unitParameter), m.modelIndex);
}

void EnsembleFxModule::updateModulatedParameters (int sampleIndex)
{
    for (const auto& m : mappings)
        mapModulatedControl (*slot.ctrl[(size_t) m.control], *(this->*m.unitParameter), m.modelIndex,
                             sampleIndex);
}
