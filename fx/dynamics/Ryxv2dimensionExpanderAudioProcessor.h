#pragma once

#include "core/FloatParameter.h"
#include "core/ParameterSmoother.h"
#include "fx/FxModule.h"
#include "fx/FxUnit.h"
#include "fx/dynamics/SimpleDelayLine.h"

/** The stereo widener unit (effect type 18): the mono sum of the input runs into a short delay
    line; four taps between one and about 1.55 times the delay length, weighted by a slow sine
    LFO at four phases a quarter cycle apart, are added to the dry signal in opposite polarity on
    the two channels, so the image widens and moves while the mono sum keeps only the dry signal.
    Ctrl 1 the sweep, Ctrl 2 the LFO rate, Ctrl 3 the delay length; a modulation of each adds an
    offset in the control's own range. Built on the message thread; processBlock runs on the
    audio thread under the slot lock. */
class Ryxv2dimensionExpanderAudioProcessor final : public FxUnit
{
public:
    static constexpr int sineLength = 32768;

    explicit Ryxv2dimensionExpanderAudioProcessor (FxModuleParameters& slotParameters);
    ~Ryxv2dimensionExpanderAudioProcessor() override;

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    void reset() override;
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    double getLfoPhase() const noexcept { return lfoPhase; }

    FloatParameter* sweepParam = nullptr;
    FloatParameter* rateParam = nullptr;
    FloatParameter* delayParam = nullptr;

private:
    /** The table's sine at a phase in cycles (wrapped into 0 .. 1). */
    float sineAt (double phase) const noexcept;
    /** A gain curve: the ramp, plus the control's modulation, within lo .. hi. */
    void renderCurve (ParameterSmoother& ramp, const FloatParameterMod& control, float* out, int n, float lo,
                      float hi) noexcept;

    double sampleRate = 0.0;
    juce::AudioBuffer<float> wetBuffer{2, 0}, gainCurve{1, 0}, noOffsets{1, 0};
    ParameterSmoother dryWetRamp, outputGainRamp, inputGainRamp, delayRamp, rateRamp, sweepRamp;
    int longRampLength = 0;
    std::vector<float> sine;
    double lfoPhase = 0.0;
    SimpleDelayLine line;
};
