#pragma once

#include "core/FloatParameter.h"
#include "core/ParameterSmoother.h"
#include "core/PeakMeterDSP.h"
#include "fx/FxModule.h"
#include "fx/FxSlotStages.h"
#include "fx/FxUnit.h"
#include "fx/distortion/BandCompressor.h"
#include "fx/distortion/CrossoverFilter.h"
#include "fx/dynamics/LookaheadLimiter.h"

#include <array>

/** The multiband dynamics unit behind "Multi Comp." (compressor mode) and "Multi Lim." (limiter
    mode): the slot's input gain, a three-band split at 200 Hz and 4 kHz, a stereo-linked
    compressor or limiter on each band, a gain per band, the sum blended with the dry signal and
    the slot's output gain. Ctrl 1 to 3 the band gains, Ctrl 4 to 6 the band thresholds, Ctrl 7
    the ratio (compressor only), Ctrl 8 the rate that sets the attack and release times. The
    limiters look no sample ahead, so the dry path is not delayed and blending never
    comb-filters. Built on the message thread; prepareToPlay and processBlock run under the slot
    lock, processBlock on the audio thread, which allocates nothing unless a block is longer than
    prepared. The meters and dynamics gains are read from the message thread. */
class MultibandDynamics final : public FxUnit
{
public:
    static constexpr int numBands = 3;
    enum Mode
    {
        compressor = 0,
        limiter = 1
    };

    MultibandDynamics (FxModuleParameters& slotParameters, int mode);
    ~MultibandDynamics() override;

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override { reset(); }
    void reset() override;
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    int getMode() const noexcept { return mode; }
    PeakMeterDSP& getInputMeter (int band)
    {
        return inputMeters[(size_t) juce::jlimit (0, numBands - 1, band)];
    }
    PeakMeterDSP& getOutputMeter (int band)
    {
        return outputMeters[(size_t) juce::jlimit (0, numBands - 1, band)];
    }
    /** The gain the band's compressor or limiter applies now, linear (1 = no reduction). */
    float getDynamicsGain (int band) const noexcept;

    const BandCompressor* getCompressor (int band) const;
    const LookaheadLimiter* getLimiter (int band) const;

    std::array<FloatParameter*, numBands> gainParameters{}, thresholdParameters{};
    FloatParameter* ratioParameter = nullptr;
    FloatParameter* rateParameter = nullptr;

private:
    /** Attack and release from the rate control's position r (0 .. 1). */
    static float compressorAttackMs (float r) noexcept { return r * 29.9f + 0.1f; }
    static float compressorReleaseMs (float r) noexcept { return r * 3900.0f + 100.0f; }
    static float limiterReleaseMs (float r) noexcept { return r * 450.0f + 50.0f; }

    /** The control's value at the start of this block, its modulation added, limited to 0 .. 1. */
    float blockValue (const FloatParameterMod& control, int numSamples) const noexcept;
    void applySettings (int numSamples) noexcept;
    void splitChannel (int channel, const float* input, int numSamples) noexcept;
    void meterBands (std::array<PeakMeterDSP, numBands>& meters, int numSamples) noexcept;
    void applyBandGain (int band, int numSamples) noexcept;
    void sizeWorkBuffers (int numSamples);

    const int mode;
    FxSlotStages stages;
    // Per channel: X at 4 kHz, Y at 200 Hz, Z the 200 Hz all-pass that keeps the high band in phase.
    std::array<std::array<CrossoverFilter, 3>, 2> crossovers;
    std::array<BandCompressor, numBands> compressors;
    std::array<LookaheadLimiter, numBands> limiters;
    std::array<PeakMeterDSP, numBands> inputMeters, outputMeters;
    std::array<ParameterSmoother, numBands> bandGains;
    juce::AudioBuffer<float> leftBands{numBands, 0}, rightBands{numBands, 0}, scratch{1, 0};
    double sampleRate = 44100.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultibandDynamics)
};
