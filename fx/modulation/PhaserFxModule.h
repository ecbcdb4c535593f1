#pragma once

#include "core/BoolParameter.h"
#include "core/FloatParameter.h"
#include "core/IntParameter.h"
#include "fx/EffectsWrapper.h"
#include "fx/modulation/EffectStdPhaser18.h"

#include <array>

/** The phaser unit (effect type 2): the phaser model driven by its slot's controls. Ctrl 1 the
    break frequency of every stage, Ctrl 2 the LFO rate, Ctrl 3 the sweep depth, Ctrl 4 the right
    sweep's phase offset, Ctrl 5 the number of stages, Ctrl 6 the feedback; Ctrl 7 above one half
    replaces the free rate by one synchronised to the host tempo, a note length that Ctrl 8
    chooses from 1/32 bar to 8 bars. The model runs fully wet; the slot's dry/wet blends. */
class PhaserFxModule final : public EffectsWrapper
{
public:
    static constexpr int numSyncLengths = 19;

    explicit PhaserFxModule (FxModuleParameters& slotParameters);
    ~PhaserFxModule() override;

    void updateEffectParameters() override;
    void updateModulatedParameters (int sampleIndex) override;

    /** The LFO rate for sync entry (clamped to the table) at a tempo, a bar counting four beats. */
    static double syncedRate (double bpm, int entry) noexcept;

    EffectStdPhaser18& getPhaser() noexcept { return phaser; }

    FloatParameter* rateParam = nullptr;
    FloatParameter* amountParam = nullptr;
    FloatParameter* freqParam = nullptr;
    IntParameter* orderParam = nullptr;
    FloatParameter* feedbackParam = nullptr;
    BoolParameter* syncOnParam = nullptr;
    IntParameter* syncValueParam = nullptr;
    FloatParameter* phaseParam = nullptr;

private:
    bool isSynchronised() const noexcept;

    EffectStdPhaser18 phaser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PhaserFxModule)
};
