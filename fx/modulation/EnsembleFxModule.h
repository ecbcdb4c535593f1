#pragma once

#include "core/FloatParameter.h"
#include "fx/EffectsWrapper.h"
#include "fx/modulation/EffectDecaMod.h"

#include <array>

/** The ensemble unit (effect type 24): the ten-voice ensemble model driven by its slot's controls.
    Ctrl 1 the shortest modulated delay, Ctrl 2 the sweep depth, Ctrl 3 the base LFO rate, Ctrl 4
    the feedback, Ctrl 5 the spread of the LFO rates, Ctrl 6 the spread of the pre-delays and the
    panning; Ctrl 7 and 8 are unused. The model runs fully wet; the slot's dry/wet blends, and a
    new ensemble starts at 30 % wet. */
class EnsembleFxModule final : public EffectsWrapper
{
public:
    explicit EnsembleFxModule (FxModuleParameters& slotParameters);
    ~EnsembleFxModule() override;

    void updateEffectParameters() override;
    void updateModulatedParameters (int sampleIndex) override;

    EffectDecaMod& getEnsemble() noexcept { return ensemble; }

    FloatParameter* minDelayParam = nullptr;
    FloatParameter* depthParam = nullptr;
    FloatParameter* rateParam = nullptr;
    FloatParameter* feedbackParam = nullptr;
    FloatParameter* variations1Param = nullptr;
    FloatParameter* variations2Param = nullptr;

private:
    struct Mapping
    {
        int control;
        FloatParameter* EnsembleFxModule::*unitParameter;
        int modelIndex;
    };
    /** In the order the controls are seeded and mapped per sample. */
    static const std::array<Mapping, 6> mappings;

    EffectDecaMod ensemble;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnsembleFxModule)
};
