#pragma once

#include "core/FloatParameter.h"
#include "core/ParameterSmoother.h"
#include "fx/DisperserAPFilter.h"
#include "fx/FxModule.h"
#include "fx/FxUnit.h"

#include <array>

/** The disperser effect unit ("Swirlwarp"): each channel runs through a chain of 20 .. 80
    all-pass stages with feedback, mixed with the dry signal. It is driven by its slot's controls:
    Ctrl 1 the stage count, Ctrl 2 the break frequency, Ctrl 3 the resonance, and the slot's input
    gain, dry/wet and output gain. Its own three parameters only give the controls their starting
    values and texts. Built by the effect factory on the message thread; prepareToPlay and
    processBlock run under the slot lock, processBlock on the audio thread. */
class DisperserFxModule final : public FxUnit
{
public:
    explicit DisperserFxModule (FxModuleParameters& slotParameters);
    ~DisperserFxModule() override;

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    void reset() override;
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** The stage count for Ctrl 1's normalised value: 60 x + 20, rounded, limited to 6 .. 80. */
    static int stagesForControl (float normalisedValue) noexcept;

    const DisperserAPFilter& getFilter (int channel) const { return filters[(size_t) channel]; }

    FloatParameter* order = nullptr;
    FloatParameter* frequency = nullptr;
    FloatParameter* resonance = nullptr;

    const juce::NormalisableRange<float> freqRange{20.0f, 20000.0f, 0.0f, 0.3f, false};
    const juce::NormalisableRange<float> resRange{0.25f, 40.0f, 0.0f, 1.0f, false};

private:
    void sizeWorkBuffers (int numSamples);

    std::array<DisperserAPFilter, 2> filters;
    ParameterSmoother inputGainSmoother, outputGainSmoother, dryWetSmoother, resonanceSmoother,
        frequencySmoother;
    juce::AudioBuffer<float> cutoffBuffer{1, 0}, resonanceBuffer{1, 0}, gainBuffer{1, 0}, wetBuffer{2, 0};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DisperserFxModule)
};
