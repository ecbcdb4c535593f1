#pragma once

#include "core/FloatParameter.h"
#include "core/ParameterSmoother.h"
#include "fx/FxModule.h"
#include "fx/FxUnit.h"
#include "fx/space/PlateDiffusionNetwork.h"
#include "fx/space/PlateTankHalf.h"
#include "fx/space/SineLfo.h"

/** The plate reverb ("Plate"): each channel through a chain of six all-passes, then a figure-eight
    tank of two cross-coupled halves with damping shelves, lossy all-passes, delay lines and nested
    all-passes, one of them moved by a 1.3 Hz sine; the wet signal is a signed sum of taps inside
    both halves. Driven by its slot's controls: Ctrl 1 the decay time, Ctrl 2 the size, Ctrl 3 the
    input diffusion, Ctrl 4 the modulation depth, Ctrl 5 and 6 the high and low damping; and the
    slot's input gain, dry/wet and output gain, which it applies itself. Its own parameters give
    the controls their ranges, defaults and texts. Built by the effect factory on the message
    thread; prepareToPlay and processBlock run under the slot lock, processBlock on the audio
    thread. */
class PlateforgeReverbAudioProcessor final : public FxUnit
{
public:
    explicit PlateforgeReverbAudioProcessor (FxModuleParameters& slotParameters);
    ~PlateforgeReverbAudioProcessor() override;

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    void reset() override;
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    const juce::String getProgramName (int) override { return {}; }

    /** The tank's gain per pass for a decay time in seconds and a size factor:
        20^(0.005 rt - 0.3 s / rt). */
    static float decayGain (float decaySeconds, float size) noexcept;

    /** The size control's normalised value sets the diffusion delays (twice the size) and the
        nested delays. */
    void setSize (float normalisedSize) noexcept;
    void setInputDiffusion (float diffusion) noexcept { inputDiffusion.setDiffusion (diffusion); }
    /** The damping shelves of both halves: above hz (high) and below hz (low) the tank loses
        12 dB a pass. */
    void setHighDamping (float hz) noexcept;
    void setLowDamping (float hz) noexcept;

    const PlateTankHalf& getTank (int channel) const { return channel == 0 ? leftTank : rightTank; }
    const PlateDiffusionNetwork& getDiffusion() const { return inputDiffusion; }

    FloatParameter* decayParameter = nullptr;
    FloatParameter* sizeParameter = nullptr;
    FloatParameter* inputDiffusionParameter = nullptr;
    FloatParameter* modDepthParameter = nullptr;
    FloatParameter* highDampingParameter = nullptr;
    FloatParameter* lowDampingParameter = nullptr;

private:
    void sizeWorkBuffers (int numSamples);
    void computeTapOffsets();
    /** Two diffused samples i of wetBuffer in, the two wet samples out, in place. */
    void processTankSample (int i, float decaySeconds, float size, float depth) noexcept;

    juce::AudioBuffer<float> wetBuffer{2, 0}, gainBuffer{1, 0};
    ParameterSmoother dryWetRamp, outputGainRamp, inputGainRamp, modDepthRamp, decayRamp, sizeRamp,
        inputDiffusionRamp, highDampingRamp, lowDampingRamp;
    PlateDiffusionNetwork inputDiffusion;
    PlateTankHalf leftTank{PlateTankHalf::left}, rightTank{PlateTankHalf::right};
    SineLfo lfo;
    double sampleRate = 0.0;
    double rateRatio = 1.0;
    float feedbackLeft = 0.0f, feedbackRight = 0.0f;
    float firstLeftTap = 276.0f; // the one tap read at a fractional offset
    std::array<float, 9> tapOffsets{};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlateforgeReverbAudioProcessor)
};
