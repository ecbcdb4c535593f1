#pragma once

#include "core/BoolParameter.h"
#include "core/FloatParameter.h"
#include "fx/FxModule.h"
#include "fx/FxSlotStages.h"
#include "fx/FxUnit.h"
#include "fx/dynamics/LookaheadLimiter.h"
#include "fx/dynamics/SimpleDelayLine.h"

#include <array>

/** The limiter unit (effect type 20): the look-ahead limiter between the slot's input gain,
    dry/wet and output gain. Ctrl 1 the threshold, Ctrl 2 the release, Ctrl 3 the look-ahead,
    Ctrl 4 soft clipping (at one half and above). The dry path is delayed by exactly the
    limiter's look-ahead, so blending the two never comb-filters. The controls are mapped once
    per block, or before every sample while the first three are modulated. Built on the message
    thread; prepare and processBlock run under the slot lock, processBlock on the audio thread. */
class RyxLimiter final : public FxUnit
{
public:
    explicit RyxLimiter (FxModuleParameters& slotParameters);
    ~RyxLimiter() override;

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    /** Clears the limiter's state. */
    void releaseResources() override { limiter.prepare(); }
    void reset() override;
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    LookaheadLimiter& getLimiter() noexcept { return limiter; }
    FxSlotStages& getStages() noexcept { return stages; }

    FloatParameter* thresholdParam = nullptr;
    FloatParameter* releaseParam = nullptr;
    FloatParameter* lookaheadParam = nullptr;
    BoolParameter* softClipParam = nullptr;

private:
    /** Sets threshold, release and look-ahead from Ctrl 1 to 3, with their modulation at sample
        (or without, for a sample of -1). */
    void updateSettings (int sample, int numSamples) noexcept;
    /** Delays one channel of the dry path by the current look-ahead. */
    float delayDry (int channel, float x, int lookaheadSamples) noexcept;

    LookaheadLimiter limiter;
    FxSlotStages stages;
    std::array<SimpleDelayLine, 2> dryDelays;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RyxLimiter)
};
