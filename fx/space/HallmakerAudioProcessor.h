#pragma once

#include "core/FloatParameter.h"
#include "fx/FxModule.h"
#include "fx/FxUnit.h"
#include "fx/distortion/DistortionDiodeClipper.h"
#include "fx/distortion/LinearRamp.h"
#include "fx/space/HallmakerAllPassNetwork.h"

/** The Hallmaker reverb ("Hallmaker"): a stereo diffusion reverb of two series chains of six
    all-passes, a width control and an optional diode-clipper drive with a tone filter. Driven by
    its slot's controls: Ctrl 1 the size, Ctrl 2 the diffusion, Ctrl 3 the drive, Ctrl 4 the tone
    (low-pass below the middle, high-pass above), Ctrl 5 the width; and the slot's input gain,
    dry/wet and output gain, which it applies itself. Every control glides over a tenth of a
    second. Built by the effect factory on the message thread; prepareToPlay and processBlock run
    under the slot lock, processBlock on the audio thread. */
class HallmakerAudioProcessor final : public FxUnit
{
public:
    explicit HallmakerAudioProcessor (FxModuleParameters& slotParameters);
    ~HallmakerAudioProcessor() override;

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    void reset() override;
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    const HallmakerAllPassNetwork& getNetwork() const { return network; }
    const DistortionDiodeClipper& getClipper() const { return clipper; }

    FloatParameter* sizeParameter = nullptr;
    FloatParameter* diffusionParameter = nullptr;
    FloatParameter* driveParameter = nullptr;
    FloatParameter* highPassParameter = nullptr;
    FloatParameter* widthParameter = nullptr;

private:
    enum Ramp
    {
        sizeRamp,
        diffusionRamp,
        driveRamp,
        toneRamp,
        widthRamp,
        inputGainRamp,
        outputGainRamp,
        dryWetRamp,
        numRamps
    };

    void sizeWorkBuffers (int numSamples);
    /** One sample of the drive stage on the two wet samples; nothing at drive 0. */
    void drive (float& left, float& right, float driveControl, float toneControl) noexcept;

    juce::AudioBuffer<float> wetBuffer{2, 0}, gainBuffer{1, 0};
    HallmakerAllPassNetwork network;
    float lastDriveGain = -1.0f, lastTone = -1.0f, lastMix = -1.0f;
    DistortionDiodeClipper clipper;
    std::array<LinearRamp, numRamps> ramps;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HallmakerAudioProcessor)
};
