#pragma once

#include "core/BoolParameter.h"
#include "core/FloatParameter.h"
#include "core/HostPosition.h"
#include "fx/FxModule.h"
#include "fx/FxSlotStages.h"
#include "fx/FxUnit.h"
#include "fx/dynamics/EffectCompressorGSSL.h"

/** The compressor unit (effect type 16): the bus compressor model between the slot's input gain,
    dry/wet and output gain. Ctrl 1 the threshold, Ctrl 2 auto release (above one half), Ctrl 3
    the make-up, Ctrl 4 the ratio, Ctrl 5 the release and Ctrl 6 the attack, each mapped once per
    block or, while any control is modulated, before every sample. The model's high-pass, dry,
    warmth and auto-pump stay at their starting values. Built on the message thread; prepare and
    processBlock run under the slot lock, processBlock on the audio thread. */
class CompFxModule final : public FxUnit
{
public:
    explicit CompFxModule (FxModuleParameters& slotParameters);
    ~CompFxModule() override;

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    void reset() override;
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    EffectCompressorGSSL& getCompressor() noexcept { return compressor; }
    FxSlotStages& getStages() noexcept { return stages; }

    FloatParameter* thresholdParam = nullptr;
    BoolParameter* autoReleaseParam = nullptr;
    FloatParameter* makeupParam = nullptr;
    FloatParameter* ratioParam = nullptr;
    FloatParameter* releaseParam = nullptr;
    FloatParameter* attackParam = nullptr;

private:
    /** Maps the controls onto the model: sample -1 for the block's values, otherwise the
        modulated controls with their modulation at that sample. */
    void mapControls (int sample, int numSamples) noexcept;

    EffectCompressorGSSL compressor;
    FxSlotStages stages;
    HostPosition position;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompFxModule)
};
