/*
 * Creates the chorus unit's six parameters, which give ranges to the slot's first six controls,
 * copies their defaults and values onto those controls, and names all controls. The model's own
 * mix is set fully wet and the slot mix to one half. During processing, both update methods walk
 * the mappings table, so Ctrl k + 1 reaches the model through the k-th unit parameter at that
 * entry's model index, with or without per-sample modulation.
 */
#include "fx/modulation/ChorusFxModule.h"

#include "fx/FxUnitHelpers.h"

namespace
{
constexpr float startMix = 0.5f;
constexpr double fullyWet = 100.0;
} // namespace

// clang-format off
const std::array<ChorusFxModule::Mapping, 6> ChorusFxModule::mappings{{
    {&ChorusFxModule::rateParam,     EffectDimensionMod::rateIndex},
    {&ChorusFxModule::depthParam,    EffectDimensionMod::maxDelayIndex},
    {&ChorusFxModule::minDelayParam, EffectDimensionMod::minDelayIndex},
    {&ChorusFxModule::feedbackParam, EffectDimensionMod::feedbackIndex},
    {&ChorusFxModule::hpVolParam,    EffectDimensionMod::hpfOutIndex},
    {&ChorusFxModule::hpCutoffParam, EffectDimensionMod::cutoffIndex},
}};
// clang-format on

ChorusFxModule::ChorusFxModule (FxModuleParameters& slotParameters) : EffectsWrapper (slotParameters, chorus)
{
    addParameter (rateParam = new FloatParameter ("Chorus_rate", "Chorus Rate.", "Hz", 0.025f, 40.0f, 0.33f));
    // Puts 1 Hz at the middle of the 0.025..40 Hz control travel.
    rateParam->setSkewForCentre (1.0f);
    addParameter (depthParam = new FloatParameter ("Chorus_depth", "Chorus Depth", "ms", 0.0f, 85.0f, 30.0f));
    addParameter (minDelayParam =
                      new FloatParameter ("Chorus_min_delay", "Chorus Min Delay", "ms", 0.0f, 20.0f, 1.0f));
    addParameter (feedbackParam =
                      new FloatParameter ("Chorus_feedback", "Chorus Feedback", "%", -100.0f, 100.0f, 5.0f));
    addParameter (hpVolParam =
                      new FloatParameter ("Chorus_hp_vol", "Chorus Hp Vol", "dB", -80.0f, 0.0f, -40.0f));
    addParameter (hpCutoffParam = new FloatParameter ("Chorus_hp_fc", "Chorus HiPass Cutoff", "Hz", 20.0f,
                                                      20000.0f, 26.0f));
    hpCutoffParam->setSkewForCentre (400.0f);

    // Only the first mappings.size() controls, six here, take unit ranges; Ctrl 7 and 8 keep their
    // own and are named "-".
    for (size_t k = 0; k < mappings.size(); ++k)
        copyDefault (*slot.ctrl[k], *(this->*mappings[k].unitParameter));
    for (size_t k = 0; k < mappings.size(); ++k)
        copyValue (*slot.ctrl[k], *(this->*mappings[k].unitParameter));

    // There is one name per slot control, and the naming loop indexes this array by
    // slot.ctrl.size(), so it needs at least that many entries.
    const char* names[] = {"Chorus Rate",
                           "Chorus Depth",
                           "Chorus Min Delay",
                           "Chorus Feedback",
                           "Chorus Hp Vol",
                           "Chorus HiPass Cutoff",
                           "-",
                           "-"};
    for (size_t k = 0; k < slot.ctrl.size(); ++k)
        FxUnitHelpers::setFxControlName (slot.ctrl[k], names[k]);

    // The model's mix is pinned at 100, so the slot's dry/wet, set to 0.5 next, does all the
    // blending.
    chorus.setParameterValue (EffectDimensionMod::dryWetIndex, fullyWet);
    FxUnitHelpers::setDryWet (slot, startMix);
}

ChorusFxModule::~ChorusFxModule() = default;

void ChorusFxModule::updateEffectParameters()
{
    for (size_t k = 0; k < mappings.size(); ++k)
        mapControl (*slot.ctrl[k], *(this->*mappings[k].unitParameter), mappings[k].modelIndex);
}

void ChorusFxModule::updateModulatedParameters (int sampleIndex)
{
    // sampleIndex is passed through so each mapped control can be read with its modulation at that
    // sample of the block.
    for (size_t k = 0; k < mappings.size(); ++k)
        mapModulatedControl (*slot.ctrl[k], *(this->*mappings[k].unitParameter), mappings[k].modelIndex,
                             sampleIndex);
}
