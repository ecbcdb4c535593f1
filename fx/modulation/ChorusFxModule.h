#pragma once

#include "core/FloatParameter.h"
#include "fx/EffectsWrapper.h"
#include "fx/modulation/EffectDimensionMod.h"

/** The chorus unit (effect type 1): the chorus model driven by its slot's controls. Ctrl 1 the
    LFO rate, Ctrl 2 the longest and Ctrl 3 the shortest swept delay, Ctrl 4 the feedback, Ctrl 5
    the level and Ctrl 6 the corner of the high-passed cross branch; Ctrl 7 and 8 are unused. Its
    own parameters give the controls their ranges, texts and defaults. The model runs fully wet;
    the slot's dry/wet does the blending. */
class ChorusFxModule final : public EffectsWrapper
{
public:
    explicit ChorusFxModule (FxModuleParameters& slotParameters);
    ~ChorusFxModule() override;

    void updateEffectParameters() override;
    void updateModulatedParameters (int sampleIndex) override;

    EffectDimensionMod& getChorus() noexcept { return chorus; }

    FloatParameter* rateParam = nullptr;
    FloatParameter* depthParam = nullptr;
    FloatParameter* minDelayParam = nullptr;
    FloatParameter* feedbackParam = nullptr;
    FloatParameter* hpVolParam = nullptr;
    FloatParameter* hpCutoffParam = nullptr;

private:
    struct Mapping
    {
        FloatParameter* ChorusFxModule::*unitParameter;
        int modelIndex;
    };
    /** Ctrl k + 1 goes through mappings[k] to the model. */
    static const std::array<Mapping, 6> mappings;

    EffectDimensionMod chorus;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChorusFxModule)
};
