#pragma once

#include "core/FloatParameter.h"
#include "core/ParameterSmoother.h"
#include "fx/FxModule.h"
#include "fx/FxUnit.h"
#include "fx/space/AllPassFilter.h"
#include "fx/space/Biquad.h"
#include "fx/space/FdnEarlyReflections.h"
#include "fx/space/FdnLateNetwork.h"

#include <array>

/** The hall reverb ("Hall"), a feedback delay network: eighteen early reflections through a
    150 Hz all-pass; ten series all-passes per channel diffusing the dry signal plus the weighted
    reflections into an eight-line network with modulated all-passes, a Hadamard matrix, shelves
    and decay gains; early and late weighted against each other, a gentle 2.7 kHz cut, then the
    dry/wet crossfade. Driven by its slot's controls: Ctrl 1 the reverberation time, Ctrl 2 both
    sizes, Ctrl 3 the early/late balance, Ctrl 4 the LFO depth, Ctrl 5 and 6 the shelf corners;
    and the slot's input gain, dry/wet and output gain, which it applies itself. A new plug-in's
    third insert holds one. Built by the effect factory on the message thread; prepareToPlay and
    processBlock run under the slot lock, processBlock on the audio thread. */
class FdnAudioProcessor final : public FxUnit
{
public:
    static constexpr int diffuserCount = 10;

    explicit FdnAudioProcessor (FxModuleParameters& slotParameters);
    ~FdnAudioProcessor() override;

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    void reset() override;
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    /** Twice the reverberation time that Ctrl 1 sets. */
    double getTailLengthSeconds() const override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    const juce::String getProgramName (int) override { return {}; }

    const FdnLateNetwork& getLateNetwork() const { return late; }
    const FdnEarlyReflections& getEarlyReflections() const { return earlyReflections; }
    const AllPassFilter& getDiffuser (int channel, int k) const
    {
        return diffusers[(std::size_t) channel][(std::size_t) k];
    }

    FloatParameter* rt60Parameter = nullptr;
    FloatParameter* earlySizeParameter = nullptr;
    FloatParameter* earlyLateParameter = nullptr;
    FloatParameter* lfoAmountParameter = nullptr;
    FloatParameter* lowShelfParameter = nullptr;
    FloatParameter* highShelfParameter = nullptr;
    FloatParameter* lateSizeParameter = nullptr;

private:
    void sizeWorkBuffers (int numSamples);
    /** Ctrl 2 (normalised) sets both sizes; Ctrl 1 the time. */
    void applySize (float control) noexcept;
    void applyReverbTime (float control) noexcept;
    void applyLowShelf (float control) noexcept;
    void applyHighShelf (float control) noexcept;
    void updateLateNetwork() noexcept;

    float sampleRate = 0.0f;
    juce::AudioBuffer<float> earlyBuffer{2, 0}, lateBuffer{2, 0}, gainBuffer{1, 0};
    FdnEarlyReflections earlyReflections;
    Biquad earlyAllPassLeft, earlyAllPassRight;
    std::array<std::array<AllPassFilter, diffuserCount>, 2> diffusers;
    FdnLateNetwork late;
    std::array<Biquad, 2> presenceFilters;
    ParameterSmoother inputGainSmoother, lfoAmountSmoother, dryWetSmoother, outputGainSmoother;
    float lastRt60Control = -1.0f, lastSizeControl = -1.0f, lastLowShelfControl = -1.0f,
          lastHighShelfControl = -1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FdnAudioProcessor)
};
